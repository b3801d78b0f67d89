#pragma once

#include "masters/DebtorRules.h"
#include "masters/StandingItems.h"

#include <optional>
#include <vector>

class Database;

// One opening of the Debtor's Data form: the row being edited, where its
// standing items are kept, the add-mode count and whether an item is being
// entered. The form shows this and hands typed text to it.
class DebtorEditor {
  public:
    // In add mode the standing items wait under a provisional number of this
    // opening's own, drawn here.
    DebtorEditor(Database& db, EditMode mode);
    DebtorEditor(Database& db, EditMode mode, qint64 provisionalNumber);

    // Add mode: a new debtor of the client. Otherwise the stored debtor;
    // false when it no longer exists.
    bool start(qint64 record, const QString& clientCode = {});

    EditMode mode() const { return mode_; }
    DebtorRow& row() { return row_; }
    const DebtorRow& row() const { return row_; }
    // The number of the debtor being added since the form opened, from 1.
    int count() const { return count_; }
    qint64 itemOwner() const { return standingItemOwner(mode_, row_.record, provisional_); }
    std::vector<StandingItem> items() const;

    ItemEditState itemState() const { return itemState_; }
    void setItemState(ItemEditState state) { itemState_ = state; }

    QString enter(const QString& column, const QString& text);
    std::vector<Problem> problems() const;

    // Save: refused (nullopt, with the problems) while any rule fails; else
    // the debtor and its items are written in one transaction and its record
    // returned. In add mode the next debtor starts, of the same client.
    std::optional<qint64> save(std::vector<Problem>* problems = nullptr);
    // Closing without saving: an added debtor's items are discarded.
    void close();

  private:
    Database& db_;
    EditMode mode_;
    qint64 provisional_;
    DebtorRow row_;
    int count_ = 1;
    ItemEditState itemState_ = ItemEditState::None;
};
