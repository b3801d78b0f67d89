/*
 * Writes the opening balances of clients and debtors into the ledgers. Each balance goes to the
 * party's own ledger and to a control account in the accounts ledger, and an entry on the opposite
 * side of the opening balance account offsets it. The two list functions replace all entries of
 * their type and post one contra for the total, while postBroughtForward adds a single balance
 * with its own offset. matchDebtorContra rebuilds the debtors' contra from the entries that stand
 * in the accounts ledger. Each of them does its writing inside one transaction.
 */
#include "data/OpeningBalancePosting.h"

#include "data/Database.h"
#include "data/LedgerEntries.h"
#include "data/PreferencesStore.h"
#include "data/Transaction.h"

#include <utility>

namespace {

// At most one side is nonzero and neither is negative: -50.00 becomes a credit of 50.00, and zero
// leaves both sides empty.
struct Sides {
    Money debit{};
    Money credit{};
};

// A positive amount is a debit, anything else a credit of its opposite.
Sides sidesOf(Money amount) {
    if (amount > Money())
        return {amount, Money()};
    return {Money(), -amount};
}

// A negative default account is replaced by kOpeningBalanceNoAccount, so the contra is posted even
// then.
qint64 openingBalanceAccount(Database& db) {
    const qint64 account =
        PreferencesStore(db).load().defaultAccount(DefaultAccount::OpeningBalance);
    return account < 0 ? kOpeningBalanceNoAccount : account;
}

void postControlEntry(Database& db, qint64 account, qint64 client, const OpeningBalance& row,
                      const QString& trantype) {
    const Sides s = sidesOf(row.amount);
    postAccountsEntry(db, {.acrecno = account,
                           .clrecno = client,
                           .ref = row.ref,
                           .date = row.date,
                           .desc = QStringLiteral("Opening Balance"),
                           .debit = s.debit,
                           .credit = s.credit,
                           .trantype = trantype});
}

// The sides are swapped on purpose: a total of 250.00 is a debit on the control account, so the
// contra credits 250.00. The ref OBCONTRA together with client 0 is how matchDebtorContra finds
// this entry again, so the two must change together.
void postContra(Database& db, Money total, const QDate& date, const QString& trantype) {
    const Sides s = sidesOf(total);
    postAccountsEntry(db, {.acrecno = openingBalanceAccount(db),
                           .clrecno = 0,
                           .ref = QStringLiteral("OBCONTRA"),
                           .date = date,
                           .desc = QStringLiteral("Opening Balance"),
                           .debit = s.credit,
                           .credit = s.debit,
                           .trantype = trantype});
}

}  // namespace

// The rows must be the complete set, since every earlier CLOB entry is deleted from both ledgers
// first. An empty list therefore clears the clients' opening balances and leaves only a contra of
// zero.
void postClientOpeningBalances(Database& db, const std::vector<OpeningBalance>& rows,
                               const QDate& contraDate) {
    const QString type = QStringLiteral("CLOB");
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM cledger WHERE trantype=:type; "
                              "DELETE FROM acledger WHERE trantype=:type;"),
               {{":type", type}});
    const qint64 control = clientsControlAccount(db, kOpeningBalanceNoAccount);
    Money total{};
    for (const OpeningBalance& row : rows) {
        const Sides s = sidesOf(row.amount);
        postClientEntry(db, {.clrecno = row.record,
                             .ref = row.ref,
                             .date = row.date,
                             .debit = s.debit,
                             .credit = s.credit,
                             .trantype = type});
        postControlEntry(db, control, row.record, row, type);
        // Money refuses a total out of range by throwing, which leaves the function before the
        // commit.
        total += row.amount;
    }
    postContra(db, total, contraDate, type);
    tx.commit();
}

// The delete also takes the entries of postBroughtForward, which carry the same DROB type, so the
// rows must cover every debtor balance that is to remain.
void postDebtorOpeningBalances(Database& db, const std::vector<OpeningBalance>& rows,
                               const QDate& contraDate) {
    const QString type = QStringLiteral("DROB");
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM arledger WHERE trantype=:type; "
                              "DELETE FROM acledger WHERE trantype=:type;"),
               {{":type", type}});
    const qint64 control = debtorsControlAccount(db, kOpeningBalanceNoAccount);
    Money total{};
    for (const OpeningBalance& row : rows) {
        postDebtorEntry(db, {.arprecno = row.record,
                             .ref = row.ref,
                             .date = row.date,
                             .amount = row.amount,
                             .trantype = type});
        // The accounts ledger attributes a debtor's entries to the debtor's client.
        postControlEntry(db, control, debtorParty(db, row.record).client, row, type);
        total += row.amount;
    }
    postContra(db, total, contraDate, type);
    tx.commit();
}

// Adds to the existing entries instead of replacing them. The control entry and its offset share
// ref, date and client and cancel out, so the sum that matchDebtorContra takes over the DROB
// entries is unchanged by them.
void postBroughtForward(Database& db, const BroughtForward& b) {
    if (b.balance.isZero())
        return;
    const QString type = QStringLiteral("DROB");
    const DebtorParty debtor = debtorParty(db, b.debtor);
    const Sides s = sidesOf(b.balance);
    AccountsEntry entry{.acrecno = debtorsControlAccount(db, kOpeningBalanceNoAccount),
                        .clrecno = debtor.client,
                        .ref = b.ref,
                        .date = b.date,
                        .desc = debtor.name,
                        .debit = s.debit,
                        .credit = s.credit,
                        .trantype = type};
    Transaction tx(db);
    postDebtorEntry(db, {.arprecno = b.debtor,
                         .ref = b.ref,
                         .date = b.date,
                         .amount = b.balance,
                         .trantype = type});
    postAccountsEntry(db, entry);
    // The same entry is reused for the offset: only the account changes and the sides trade
    // places.
    entry.acrecno = openingBalanceAccount(db);
    std::swap(entry.debit, entry.credit);
    postAccountsEntry(db, entry);
    tx.commit();
}

// Afterwards the DROB entries in the accounts ledger sum to zero: if the others hold debits of
// 300.00 and credits of 50.00, the new contra credits 250.00. When they already balance, no contra
// is left at all.
void matchDebtorContra(Database& db, const QDate& date) {
    const QString type = QStringLiteral("DROB");
    const QString contra =
        QStringLiteral(" FROM acledger WHERE trantype=:type AND ref='OBCONTRA' AND clrecno=0");
    Transaction tx(db);
    // Read before the delete below removes the entry that holds it. With no old contra the date is
    // invalid and the given one is used.
    const QDate oldDate =
        db.scalar(QStringLiteral("SELECT max(date)") + contra, {{":type", type}}).toDate();
    db.execute(QStringLiteral("DELETE") + contra, {{":type", type}});
    // Summed only after the old contra is gone, which would otherwise count against itself. The
    // coalesce calls turn the null sums of an empty set into 0.
    const Money rest = Money::fromCents(
        db.scalar(QStringLiteral("SELECT coalesce(sum(debit),0)-coalesce(sum(credit),0) FROM "
                                 "acledger WHERE trantype=:type"),
                  {{":type", type}})
            .toLongLong());
    // The later of the two dates wins, so the contra never moves to an earlier date than it had.
    if (!rest.isZero())
        postContra(db, rest, oldDate.isValid() && oldDate > date ? oldDate : date, type);
    tx.commit();
}
