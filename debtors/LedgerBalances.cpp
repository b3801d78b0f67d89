/*
 * Reads balances from the ledger tables: one row per debtor or client in code order, and the debit
 * and credit totals of the accounts ledger.
 */
#include "debtors/LedgerBalances.h"

#include "data/Database.h"

namespace {

std::vector<PartyBalance> balances(Database& db, const QString& sql) {
    Query q = db.query(sql);
    std::vector<PartyBalance> rows;
    while (q.next())
        rows.push_back({q.integer(0), q.text(1), q.text(2), q.money(3)});
    return rows;
}

}  // namespace

std::vector<PartyBalance> debtorBalances(Database& db) {
    // The sum is a subselect, so a debtor without entries still gets a row, with 0.
    return balances(db, QStringLiteral("SELECT a.record, a.code, a.name, "
                                       "(SELECT coalesce(sum(amt), 0) FROM arledger "
                                       "WHERE arprecno=a.record) FROM ardata a ORDER BY a.code"));
}

std::vector<PartyBalance> clientBalances(Database& db) {
    // Debits of 500.00 and credits of 200.00 give 300.00.
    return balances(db, QStringLiteral("SELECT a.record, a.code, a.name, "
                                       "(SELECT coalesce(sum(debit-credit), 0) FROM cledger "
                                       "WHERE clrecno=a.record) FROM client a ORDER BY a.code"));
}

AccountsTotals accountsLedgerTotals(Database& db) {
    Query q = db.query(
        QStringLiteral("SELECT coalesce(sum(debit), 0), coalesce(sum(credit), 0) FROM acledger"));
    // An aggregate without GROUP BY yields one row even from an empty table.
    q.next();
    return {q.money(0), q.money(1)};
}
