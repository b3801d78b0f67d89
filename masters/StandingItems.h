#pragma once

#include "data/EditMode.h"
#include "data/Money.h"

#include <QString>
#include <vector>

class Database;

// One standing bill item of a debtor (`artobill`): what the billing run turns
// into a bill line. The owner is the debtor's record, or the provisional
// number while the debtor is not saved yet.
struct StandingItem {
    qint64 record = 0;  // 0 until stored
    qint64 owner = 0;
    qint64 bitemrecno = -1;
    QString itemCode;  // the typed bill item code
    QString itemName;  // the bill item's name, for the list
    Money amount;
    bool compint = true;
    bool xarea = false;
};

// Whether an item row is being entered on the Billing page.
enum class ItemEditState { None, Adding, Changing };

// The item buttons, each a guarded command.
enum class ItemAction { Add, Change, Delete, GetAll };
// The module code the action is checked against. Get All adds items, so it
// asks for the right to add them.
qint64 standingItemModule(ItemAction action);

// A new item as "&Add" starts it.
StandingItem newStandingItem(qint64 owner);

// Leaving the item code: blank, already on this debtor (another row when
// changing), or no bill item. Empty when valid.
QString standingItemCodeProblem(Database& db, qint64 owner, const QString& code,
                                ItemEditState state, qint64 editingRecord);
// The bill item's name shown beside the code, or "Invalid code".
QString standingItemDescription(Database& db, const QString& code);
// Leaving the amount: puts it into the item; blank becomes 0.00.
QString enterStandingItemAmount(StandingItem& item, const QString& text);
// Every item rule again, for the item's Save.
QString standingItemProblem(Database& db, const StandingItem& item, ItemEditState state);

// The warning that keeps the Billing page while an item is half entered;
// empty when the page may be left.
QString billingPageLeaveProblem(ItemEditState state);

// "Retrieval process completed. 3 records added."
QString getAllMessage(int added);

// Which item buttons a form offers. Display mode never writes, so it offers
// none of them, "Get All" included.
struct StandingItemButtons {
    bool add = false;
    bool change = false;
    bool remove = false;
    bool getAll = false;
    bool save = false;
    bool cancel = false;
    bool groupEnabled = false;  // the "Billed Items" fields
};
StandingItemButtons standingItemButtons(EditMode mode, ItemEditState state, bool hasCurrentItem);

// Reading and writing `artobill` rows.
class StandingItemStore {
  public:
    explicit StandingItemStore(Database& db);

    // The owner's items in the order they were entered, with their bill items' codes and names.
    std::vector<StandingItem> list(qint64 owner) const;
    int count(qint64 owner) const;

    // Sets the bill item from the typed code (-1 when there is none) and
    // writes the row; returns its record.
    qint64 save(StandingItem& item);
    void remove(qint64 record);

    // Adds every bill item the owner has not got yet, with amount 0.00 and the
    // bill item's own flags, in one transaction. Returns the number added.
    int getAll(qint64 owner);
    // Moves the items entered under one owner number to another.
    int move(qint64 fromOwner, qint64 toOwner);
    // Discards the owner's items.
    int removeAll(qint64 owner);

  private:
    Database& db_;
};
