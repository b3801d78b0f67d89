/*
 * Gathers ledger entries in one scratch table per ledger and moves them on in bulk. Each add
 * queues its inserts and then counts the rows, which triggers a flush once enough are held. Rows
 * still below that threshold reach the ledgers only through the caller's last flush.
 */
#include "data/LedgerBatch.h"

#include "data/Database.h"
#include "data/EngineSql.h"
#include "data/LedgerLayout.h"

namespace {

// Enough rows that a ledger statement's own journal is paid rarely, few
// enough that the scratch tables stay small.
constexpr int kRowsPerMove = 4096;

// The false condition returns no rows, so the scratch table takes the ledger's columns and starts
// empty.
QString scratchSelect(LedgerKind kind) {
    const LedgerColumns& c = ledgerColumns(kind);
    return QStringLiteral("SELECT %1 FROM %2 WHERE 1=0")
        .arg(QLatin1String(c.names), QLatin1String(c.table));
}

}  // namespace

// The insert names the scratch table, so `scratch` must stay declared before `insert`: members are
// initialised in declaration order.
LedgerBatch::Target::Target(Database& db, LedgerKind k)
    : kind(k),
      scratch(db, scratchSelect(k)),
      insert(ledgerInsert(k, QStringLiteral("temp.") + scratch.quotedName())) {}

void LedgerBatch::Target::moveInto(Database& db) const {
    const LedgerColumns& c = ledgerColumns(kind);
    const QString from = QStringLiteral("temp.") + scratch.quotedName();
    db.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY %4")
                   .arg(QLatin1String(c.table), QLatin1String(c.names), from,
                        engine_sql::insertionOrder(db.engine())));
    // Without this the next move would write the same rows into the ledger again.
    db.execute(engine_sql::emptied(db.engine(), from));
}

LedgerBatch::LedgerBatch(Database& db)
    : db_(db),
      accounts_(db, LedgerKind::Accounts),
      clients_(db, LedgerKind::Clients),
      debtors_(db, LedgerKind::Debtors) {}

void LedgerBatch::add(const DocumentEntries& entries) {
    for (const AccountsEntry& a : entries.accounts)
        db_.executeQueued(accounts_.insert, entryParams(a));
    for (const DebtorEntry& d : entries.debtors)
        db_.executeQueued(debtors_.insert, entryParams(d));
    counted(static_cast<int>(entries.accounts.size() + entries.debtors.size()));
}

void LedgerBatch::add(const ClientTransactionEntries& entries) {
    db_.executeQueued(clients_.insert, entryParams(entries.client));
    db_.executeQueued(accounts_.insert, entryParams(entries.own));
    db_.executeQueued(accounts_.insert, entryParams(entries.control));
    counted(3);
}

void LedgerBatch::counted(int rows) {
    gathered_ += rows;
    // Checked after a whole document or transaction, so a move can exceed the limit: 4095 rows
    // plus a client transaction's 3 moves 4098.
    if (gathered_ >= kRowsPerMove)
        flush();
}

void LedgerBatch::flush() {
    for (const Target* t : {&accounts_, &clients_, &debtors_})
        t->moveInto(db_);
    gathered_ = 0;
}
