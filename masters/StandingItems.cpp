/*
 * Manages the bill items attached to an owner, held in artobill: the checks on an item being
 * entered, the buttons its edit state allows and the reading and writing of the rows. The user
 * works with an item code, but a row stores the billitem record, so save looks the code up and
 * list joins back to get code and name. Run standingItemProblem before save, which does not repeat
 * its checks. The store's writes each open and commit their own transaction.
 */
#include "masters/StandingItems.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/ModuleCodes.h"
#include "data/Transaction.h"
#include "masters/RowFields.h"

namespace {

// Returns -1 for an unknown code, which callers can tell from a real item because those looked up
// here have records above 0. If a code occurs twice, the lowest record wins.
qint64 billItemRecord(Database& db, const QString& code) {
    const QVariant found = db.scalar(
        QStringLiteral(
            "SELECT record FROM billitem WHERE code=:code AND record>0 ORDER BY record LIMIT 1"),
        {{":code", code}});
    return found.isValid() ? found.toLongLong() : -1;
}

}  // namespace

// GetAll shares the module of Add, since it too puts new items on the bill. The final return is
// reached only by a value outside the listed actions.
qint64 standingItemModule(ItemAction action) {
    switch (action) {
        case ItemAction::Add:
        case ItemAction::GetAll:
            return module::kAddItemsToBill;
        case ItemAction::Change:
            return module::kChangeItemsToBill;
        case ItemAction::Delete:
            return module::kDeleteItemsToBill;
    }
    return 0;
}

StandingItem newStandingItem(qint64 owner) {
    StandingItem item;
    item.owner = owner;
    return item;
}

QString standingItemCodeProblem(Database& db, qint64 owner, const QString& code,
                                ItemEditState state, qint64 editingRecord) {
    if (code.trimmed().isEmpty())
        return master_msg::kFieldBlank;
    const qint64 bitem = billItemRecord(db, code);
    Query q = db.query(QStringLiteral("SELECT record FROM artobill WHERE arprecno=:owner AND "
                                      "bitemrecno=:bitem AND record>0"),
                       {{":owner", owner}, {":bitem", bitem}});
    if (q.next()) {
        // A row may match itself only while it is being changed. Changing record 12, a hit on 12
        // alone passes, but a second hit beside it is a duplicate; when adding, the first hit
        // already is.
        const bool itself = state == ItemEditState::Changing && q.integer(0) == editingRecord;
        if (!itself || q.next())
            return master_msg::kDuplicateCode;
    }
    return bitem > 0 ? QString() : master_msg::kCodeNotValid;
}

// For an unknown code the message takes the place of the name, so the result alone does not tell a
// description from an error. The lookup picks the same row as billItemRecord.
QString standingItemDescription(Database& db, const QString& code) {
    const QVariant name = db.scalar(
        QStringLiteral(
            "SELECT name FROM billitem WHERE code=:code AND record>0 ORDER BY record LIMIT 1"),
        {{":code", code}});
    return name.isValid() ? name.toString() : master_msg::kInvalidCode;
}

QString enterStandingItemAmount(StandingItem& item, const QString& text) {
    const std::optional<Money> amount =
        readAmount(text.trimmed().isEmpty() ? QStringLiteral("0") : text);
    if (!amount)
        return master_msg::kNotNumber;
    // The amount is stored before its sign and limit are checked. Unreadable text leaves the item
    // as it was, but "-5" is put into the item and reported as negative, and standingItemProblem
    // refuses it again for as long as it stays there.
    item.amount = *amount;
    if (*amount < Money())
        return master_msg::kNegative;
    return amountLimitProblem(*amount);
}

// The code is checked before the amount, so an item with both wrong reports the code first.
QString standingItemProblem(Database& db, const StandingItem& item, ItemEditState state) {
    const QString code = standingItemCodeProblem(db, item.owner, item.itemCode, state, item.record);
    if (!code.isEmpty())
        return code;
    if (item.amount < Money())
        return master_msg::kNegative;
    // Multiplied by the area the amount is a rate, and the product must still be money.
    return amountLimitProblem(item.amount, item.xarea ? kRateLimit : kAmountLimit);
}

// The page can be left only when no item is being added or changed.
QString billingPageLeaveProblem(ItemEditState state) {
    return state == ItemEditState::None ? QString() : master_msg::kItemHalfEntered;
}

// 1 gives "1 record added.", while 0 and 2 give "0 records added." and "2 records added."
QString getAllMessage(int added) {
    return QStringLiteral("Retrieval process completed. %1 record%2 added.")
        .arg(added)
        .arg(added == 1 ? QString() : QStringLiteral("s"));
}

StandingItemButtons standingItemButtons(EditMode mode, ItemEditState state, bool hasCurrentItem) {
    StandingItemButtons b;
    if (mode == EditMode::Display)
        return b;
    // While an item is being entered only save, cancel and the entry group are switched on. Add,
    // get all, change and remove wait until the item is saved or cancelled, so a second edit
    // cannot begin over the first.
    if (state != ItemEditState::None) {
        b.save = b.cancel = b.groupEnabled = true;
        return b;
    }
    b.add = b.getAll = true;
    b.change = b.remove = hasCurrentItem;
    return b;
}

StandingItemStore::StandingItemStore(Database& db) : db_(db) {}

std::vector<StandingItem> StandingItemStore::list(qint64 owner) const {
    std::vector<StandingItem> items;
    // The left join keeps a row whose bill item no longer exists; its code and name are then NULL.
    // The reads below go by position, so a change to the select list must be matched there.
    Query q = db_.query(
        QStringLiteral("SELECT a.record, a.arprecno, a.bitemrecno, a.compint, a.amt, a.xarea, "
                       "b.code, b.name FROM artobill a LEFT JOIN billitem b ON "
                       "b.record=a.bitemrecno WHERE a.arprecno=:owner ORDER BY a.record"),
        {{":owner", owner}});
    while (q.next()) {
        StandingItem item;
        item.record = q.integer(0);
        item.owner = q.integer(1);
        item.bitemrecno = q.integer(2);
        item.compint = q.boolean(3);
        item.amount = q.money(4);
        item.xarea = q.boolean(5);
        item.itemCode = q.text(6);
        item.itemName = q.text(7);
        items.push_back(std::move(item));
    }
    return items;
}

int StandingItemStore::count(qint64 owner) const {
    return db_
        .scalar(QStringLiteral("SELECT count(*) FROM artobill WHERE arprecno=:owner"),
                {{":owner", owner}})
        .toInt();
}

qint64 StandingItemStore::save(StandingItem& item) {
    // The record is always taken from the code, replacing whatever bitemrecno the item held. An
    // unknown code would be written as -1, so the code has to be checked beforehand.
    item.bitemrecno = billItemRecord(db_, item.itemCode);
    const SqlParams params = {{":owner", item.owner},
                              {":bitem", item.bitemrecno},
                              {":compint", item.compint},
                              {":amt", QVariant::fromValue(item.amount)},
                              {":xarea", item.xarea}};
    Transaction tx(db_);
    // A record above 0 means the row is already stored and is updated; otherwise a row is inserted
    // and its new record is put into the caller's item, so that saving it again updates that row.
    if (item.record > 0) {
        SqlParams withRecord = params;
        withRecord.emplace_back(QStringLiteral(":record"), item.record);
        const int changed =
            db_.execute(QStringLiteral("UPDATE artobill SET arprecno=:owner, bitemrecno=:bitem, "
                                       "compint=:compint, amt=:amt, xarea=:xarea "
                                       "WHERE record=:record"),
                        withRecord);
        // No row matches when the item was deleted after it was read. The throw comes before the
        // commit and tells the caller that the edit was not stored.
        if (changed != 1)
            throw DbError(QStringLiteral("Bill item row %1 no longer exists").arg(item.record));
    } else {
        db_.execute(
            QStringLiteral("INSERT INTO artobill (arprecno, bitemrecno, compint, amt, xarea) "
                           "VALUES (:owner, :bitem, :compint, :amt, :xarea)"),
            params);
        item.record = db_.lastInsertId();
    }
    tx.commit();
    return item.record;
}

void StandingItemStore::remove(qint64 record) {
    Transaction tx(db_);
    db_.execute(QStringLiteral("DELETE FROM artobill WHERE record=:record"), {{":record", record}});
    tx.commit();
}

int StandingItemStore::getAll(qint64 owner) {
    Transaction tx(db_);
    // Adds each bill item the owner does not have yet, with amount 0 and the item's own compint
    // and xarea. With items 1, 2 and 3 and the owner holding 2, it adds 1 and 3 and returns 2; a
    // repeat adds none. The IS NOT NULL test matters because NOT IN is never true against a list
    // containing a NULL, so one such row would stop every insert.
    const int added = db_.execute(
        QStringLiteral(
            "INSERT INTO artobill (arprecno, bitemrecno, compint, amt, xarea) "
            "SELECT :owner, record, compint, 0, xarea FROM billitem WHERE record>0 AND record NOT "
            "IN "
            "(SELECT bitemrecno FROM artobill WHERE arprecno=:owner AND bitemrecno IS NOT NULL) "
            "ORDER BY record"),
        {{":owner", owner}});
    tx.commit();
    return added;
}

// Only the owner changes; the rows keep their records, amounts and flags. The result is 0 when
// fromOwner has no items.
int StandingItemStore::move(qint64 fromOwner, qint64 toOwner) {
    Transaction tx(db_);
    const int moved =
        db_.execute(QStringLiteral("UPDATE artobill SET arprecno=:to WHERE arprecno=:from"),
                    {{":to", toOwner}, {":from", fromOwner}});
    tx.commit();
    return moved;
}

int StandingItemStore::removeAll(qint64 owner) {
    Transaction tx(db_);
    const int removed = db_.execute(QStringLiteral("DELETE FROM artobill WHERE arprecno=:owner"),
                                    {{":owner", owner}});
    tx.commit();
    return removed;
}
