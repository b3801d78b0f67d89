/*
 * Loads, lists, writes and deletes bill items. Loading fills the account's code from its stored
 * record, and writing looks the record up again from the code, so on a save the code decides.
 * Inserts and updates claim the bill item's code inside their transaction before they write the
 * row.
 */
#include "masters/BillItemStore.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Transaction.h"

namespace {

const QString kTable = QStringLiteral("billitem");

QStringList storedColumns() {
    // The account's record is not a typed field, so it is added here for the reading and writing
    // statements alike; params supplies its value.
    return columnsOf(billItemFields()) << QStringLiteral("acrecno");
}

}  // namespace

BillItemStore::BillItemStore(Database& db) : db_(db) {}

std::optional<BillItemRow> BillItemStore::loadWhere(const QString& condition,
                                                    const SqlParams& params) const {
    // Because the account is a subquery, a bill item whose acrecno matches no account is still
    // found, with a null accode. The alias keeps that value apart from the bill item's own code.
    Query q = db_.query(
        QStringLiteral("SELECT record, %1, (SELECT code FROM account WHERE "
                       "account.record=billitem.acrecno) AS accode FROM billitem WHERE %2 "
                       "ORDER BY record LIMIT 1")
            .arg(quotedColumns(storedColumns()), condition),
        params);
    if (!q.next())
        return std::nullopt;
    BillItemRow row;
    row.record = q.integer("record");
    row.acrecno = q.isNull("acrecno") ? -1 : q.integer("acrecno");
    row.accountCode = q.text("accode");
    readFields(q, billItemFields(), row);
    return row;
}

std::optional<BillItemRow> BillItemStore::load(qint64 record) const {
    return loadWhere(QStringLiteral("record=:record"), {{":record", record}});
}

std::optional<BillItemRow> BillItemStore::findByCode(const QString& code) const {
    return loadWhere(QStringLiteral("code=:code"), {{":code", code}});
}

std::vector<CodeListRow> BillItemStore::list() const {
    return codeList(db_, kTable);
}

SqlParams BillItemStore::params(BillItemRow& row) const {
    const QVariant account = db_.scalar(
        QStringLiteral("SELECT record FROM account WHERE code=:code ORDER BY record LIMIT 1"),
        {{":code", row.accountCode}});
    // This changes the caller's row: an acrecno from an earlier load gives way to the lookup's
    // result, or to -1.
    row.acrecno = account.isValid() ? account.toLongLong() : -1;
    SqlParams params{{QStringLiteral(":acrecno"), row.acrecno}};
    bindFields(row, billItemFields(), params);
    return params;
}

qint64 BillItemStore::insert(BillItemRow& row) {
    Transaction tx(db_);
    claimCode(db_, kTable, row.code, EditMode::Add, 0);
    db_.execute(insertStatement(kTable, storedColumns()), params(row));
    // The id must be read before another insert runs on this database object.
    row.record = db_.lastInsertId();
    tx.commit();
    return row.record;
}

void BillItemStore::update(BillItemRow& row) {
    Transaction tx(db_);
    claimCode(db_, kTable, row.code, EditMode::Change, row.record);
    SqlParams p = params(row);
    p.emplace_back(QStringLiteral(":record"), row.record);
    // A count other than 1 means the record is gone, and the throw comes before the commit.
    if (db_.execute(updateStatement(kTable, storedColumns()), p) != 1)
        throw DbError(QStringLiteral("Bill item %1 no longer exists").arg(row.code));
    tx.commit();
}

qint64 BillItemStore::save(EditMode mode, BillItemRow& row) {
    if (mode == EditMode::Add)
        return insert(row);
    update(row);
    return row.record;
}

void BillItemStore::remove(qint64 record) {
    Transaction tx(db_);
    db_.execute(QStringLiteral("DELETE FROM billitem WHERE record=:record"), {{":record", record}});
    tx.commit();
}
