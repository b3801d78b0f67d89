/*
 * Moves debtors between DebtorRow and the ardata table. save is the full path: it resolves the
 * client, calls insert or update, and then hands the standing items to the record. insert and
 * update open a transaction of their own inside the one save holds, so the row and its items are
 * kept or lost together only if save reaches its own commit.
 */
#include "masters/DebtorStore.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Transaction.h"
#include "masters/ClientStore.h"
#include "masters/StandingItems.h"

namespace {

const QString kTable = QStringLiteral("ardata");

QStringList monthColumns() {
    QStringList columns;
    for (int month = 1; month <= 12; ++month)
        columns << QStringLiteral("mon%1").arg(month);
    return columns;
}

// These names and the parameters of storedParams must cover the same columns, since the insert and
// update statements are built from this list and bound from the other.
QStringList storedColumns() {
    return QStringList{QStringLiteral("clrecno")} + columnsOf(debtorFields()) + monthColumns();
}

SqlParams storedParams(const DebtorRow& row) {
    SqlParams params{{QStringLiteral(":clrecno"), row.clrecno}};
    bindFields(row, debtorFields(), params);
    for (int month = 1; month <= 12; ++month)
        params.emplace_back(QStringLiteral(":mon%1").arg(month), row.months[month - 1]);
    return params;
}

}  // namespace

DebtorStore::DebtorStore(Database& db) : db_(db) {}

// The client's code comes from a subquery, so a debtor whose clrecno matches no client is still
// loaded.
std::optional<DebtorRow> DebtorStore::load(qint64 record) const {
    Query q = db_.query(QStringLiteral("SELECT record, %1, (SELECT code FROM client WHERE "
                                       "client.record=ardata.clrecno) AS clientcode FROM ardata "
                                       "WHERE record=:record")
                            .arg(quotedColumns(storedColumns())),
                        {{":record", record}});
    if (!q.next())
        return std::nullopt;
    DebtorRow row;
    row.record = q.integer("record");
    row.clrecno = q.integer("clrecno");
    row.clientCode = q.text("clientcode");
    readFields(q, debtorFields(), row);
    for (int month = 1; month <= 12; ++month)
        row.months[month - 1] = q.boolean(QStringLiteral("mon%1").arg(month));
    return row;
}

std::vector<DebtorListRow> DebtorStore::list() const {
    std::vector<DebtorListRow> rows;
    Query q = db_.query(
        QStringLiteral("SELECT a.record, a.code, a.name, b.name AS clname FROM ardata a "
                       "LEFT JOIN client b ON (a.clrecno=b.record) ORDER BY a.code, a.record"));
    while (q.next())
        rows.push_back({q.integer(0), q.text(1), q.text(2), q.text(3)});
    return rows;
}

qint64 DebtorStore::insert(const DebtorRow& row) {
    Transaction tx(db_);
    claimCode(db_, kTable, row.code, EditMode::Add, 0);
    db_.execute(insertStatement(kTable, storedColumns()), storedParams(row));
    // The id belongs to the latest insert on the connection, so no other insert may come between.
    const qint64 record = db_.lastInsertId();
    tx.commit();
    return record;
}

void DebtorStore::update(const DebtorRow& row) {
    SqlParams params = storedParams(row);
    // storedParams leaves out the record, which only the update needs to find its row.
    params.emplace_back(QStringLiteral(":record"), row.record);
    Transaction tx(db_);
    claimCode(db_, kTable, row.code, EditMode::Change, row.record);
    // A count other than 1 means the row is gone; throwing skips the commit.
    if (db_.execute(updateStatement(kTable, storedColumns()), params) != 1)
        throw DbError(QStringLiteral("Debtor %1 no longer exists").arg(row.code));
    tx.commit();
}

// Only the ardata row goes; standing items stay, and a record that does not exist raises no error.
void DebtorStore::remove(qint64 record) {
    Transaction tx(db_);
    db_.execute(QStringLiteral("DELETE FROM ardata WHERE record=:record"), {{":record", record}});
    tx.commit();
}

qint64 DebtorStore::save(EditMode mode, DebtorRow& row, qint64 itemOwner) {
    Transaction tx(db_);
    const std::optional<ClientRow> client = ClientStore(db_).findByCode(row.clientCode);
    if (!client)
        throw DbError(QStringLiteral("Client %1 does not exist").arg(row.clientCode));
    // This must come before the write, because storedParams takes clrecno from the row.
    row.clrecno = client->record;
    if (mode == EditMode::Add) {
        row.record = insert(row);
    } else {
        update(row);
    }
    // Adding with items under 9001 and getting record 57 moves them from 9001 to 57. When changing
    // debtor 57 the owner is already 57, so nothing moves.
    if (row.record != itemOwner)
        StandingItemStore(db_).move(itemOwner, row.record);
    tx.commit();
    return row.record;
}

void DebtorStore::discard(EditMode mode, qint64 itemOwner) {
    // In the other modes the items belong to a stored debtor and must survive closing.
    if (mode == EditMode::Add)
        StandingItemStore(db_).removeAll(itemOwner);
}
