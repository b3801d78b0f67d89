/*
 * Holds the SQL by which entries enter and leave the three ledgers. One column list per ledger
 * feeds both the direct inserts and those of a batch's scratch tables, and the entryParams
 * overloads supply the matching values. Removal finds an entry again by its transaction type and
 * record number, so both must be stored exactly as the removing functions look for them.
 */
#include "data/LedgerEntries.h"

#include "data/Database.h"
#include "data/Transaction.h"

namespace {

// Wraps the Money value as its own type, so no conversion to a floating number happens here.
QVariant money(Money m) {
    return QVariant::fromValue(m);
}

qint64 firstAccountOfType(Database& db, ControlAccount which, qint64 fallback) {
    return db.scalar(QStringLiteral("SELECT ") + controlAccountSql(which, fallback)).toLongLong();
}

}  // namespace

// Both control accounts are the first account of their type; the types and
// the fallback are the program's own constants, never typed text.
QString controlAccountSql(ControlAccount which, qint64 fallback) {
    // The lowest record number of the type wins, and the fallback is used when there is none. For
    // debtors with fallback 5, the lookup is for actype 'DR' and gives 5 if no such account
    // exists.
    return QStringLiteral(
               "coalesce((SELECT record FROM account WHERE actype='%1' ORDER BY record LIMIT 1), "
               "%2)")
        .arg(which == ControlAccount::Debtors ? QStringLiteral("DR") : QStringLiteral("CL"))
        .arg(fallback);
}

// The columns each kind of entry fills; the ledger's own insert and a batch's
// scratch table use the same list.
const LedgerColumns& ledgerColumns(LedgerKind kind) {
    // Names and parameters pair by position: a column added to one list must be added at the same
    // place in the other, and to the matching entryParams. "desc" is quoted because it is an SQL
    // keyword.
    static const LedgerColumns accounts{
        "acledger",
        "acrecno, clrecno, ref, date, ref2, chqno, \"desc\", debit, credit, trantype, tranrecno",
        ":acrecno, :clrecno, :ref, :date, :ref2, :chqno, :desc, :debit, :credit, :trantype, "
        ":tranrecno"};
    static const LedgerColumns clients{
        "cledger", "clrecno, ref, ref2, date, chqno, \"desc\", debit, credit, trantype, tranrecno",
        ":clrecno, :ref, :ref2, :date, :chqno, :desc, :debit, :credit, :trantype, :tranrecno"};
    // This ledger has a single amount column where the other two have a debit and a credit.
    static const LedgerColumns debtors{
        "arledger", "arprecno, ref, ref2, chqno, date, amt, trantype, tranrecno",
        ":arprecno, :ref, :ref2, :chqno, :date, :amt, :trantype, :tranrecno"};
    switch (kind) {
        case LedgerKind::Accounts:
            return accounts;
        case LedgerKind::Clients:
            return clients;
        case LedgerKind::Debtors:
            // Debtors leaves the switch for the return below, so the function has a result on
            // every path.
            break;
    }
    return debtors;
}

// The table is passed in apart from the kind, so the same columns can be aimed at the ledger or at
// a scratch table.
QString ledgerInsert(LedgerKind kind, const QString& table) {
    const LedgerColumns& c = ledgerColumns(kind);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, QLatin1String(c.names), QLatin1String(c.parameters));
}

// The names are literals: a name made from a C string would be decoded and
// allocated again for every entry a run writes.
SqlParams entryParams(const AccountsEntry& e) {
    return {{QStringLiteral(":acrecno"), e.acrecno},
            {QStringLiteral(":clrecno"), e.clrecno},
            {QStringLiteral(":ref"), e.ref},
            {QStringLiteral(":date"), e.date},
            {QStringLiteral(":ref2"), optionalText(e.ref2)},
            {QStringLiteral(":chqno"), optionalText(e.chqno)},
            {QStringLiteral(":desc"), optionalText(e.desc)},
            {QStringLiteral(":debit"), money(e.debit)},
            {QStringLiteral(":credit"), money(e.credit)},
            {QStringLiteral(":trantype"), e.trantype},
            {QStringLiteral(":tranrecno"), e.tranrecno}};
}

// A client entry carries no account number; otherwise it binds the same names as an accounts
// entry.
SqlParams entryParams(const ClientEntry& e) {
    return {{QStringLiteral(":clrecno"), e.clrecno},
            {QStringLiteral(":ref"), e.ref},
            {QStringLiteral(":ref2"), optionalText(e.ref2)},
            {QStringLiteral(":date"), e.date},
            {QStringLiteral(":chqno"), optionalText(e.chqno)},
            {QStringLiteral(":desc"), optionalText(e.desc)},
            {QStringLiteral(":debit"), money(e.debit)},
            {QStringLiteral(":credit"), money(e.credit)},
            {QStringLiteral(":trantype"), e.trantype},
            {QStringLiteral(":tranrecno"), e.tranrecno}};
}

// The entry's `amount` is bound as `:amt`, the name the debtors' column list uses.
SqlParams entryParams(const DebtorEntry& e) {
    return {{QStringLiteral(":arprecno"), e.arprecno},
            {QStringLiteral(":ref"), e.ref},
            {QStringLiteral(":ref2"), optionalText(e.ref2)},
            {QStringLiteral(":chqno"), optionalText(e.chqno)},
            {QStringLiteral(":date"), e.date},
            {QStringLiteral(":amt"), money(e.amount)},
            {QStringLiteral(":trantype"), e.trantype},
            {QStringLiteral(":tranrecno"), e.tranrecno}};
}

namespace {

// The insert into the ledger itself, built once.
const QString& ownLedgerInsert(LedgerKind kind) {
    // All three statements are built on the first call, whichever kind it asks for, and the
    // references returned stay valid for the rest of the program.
    static const QString accounts = ledgerInsert(
        LedgerKind::Accounts, QLatin1String(ledgerColumns(LedgerKind::Accounts).table));
    static const QString clients =
        ledgerInsert(LedgerKind::Clients, QLatin1String(ledgerColumns(LedgerKind::Clients).table));
    static const QString debtors =
        ledgerInsert(LedgerKind::Debtors, QLatin1String(ledgerColumns(LedgerKind::Debtors).table));
    return kind == LedgerKind::Accounts  ? accounts
           : kind == LedgerKind::Clients ? clients
                                         : debtors;
}

}  // namespace

// Writes one entry straight to its ledger, as do the two functions below; LedgerBatch sends the
// same parameters to its scratch tables instead.
void postAccountsEntry(Database& db, const AccountsEntry& e) {
    db.executeQueued(ownLedgerInsert(LedgerKind::Accounts), entryParams(e));
}

void postClientEntry(Database& db, const ClientEntry& e) {
    db.executeQueued(ownLedgerInsert(LedgerKind::Clients), entryParams(e));
}

void postDebtorEntry(Database& db, const DebtorEntry& e) {
    db.executeQueued(ownLedgerInsert(LedgerKind::Debtors), entryParams(e));
}

DebtorParty debtorParty(Database& db, qint64 debtor) {
    Query q = db.query(QStringLiteral("SELECT clrecno, name FROM ardata WHERE record=:record"),
                       {{":record", debtor}});
    // An unknown debtor gives a default DebtorParty, not an error, so a caller that needs a real
    // one must check the result.
    if (!q.next())
        return {};
    return {q.integer(0), q.text(1)};
}

qint64 debtorsControlAccount(Database& db, qint64 fallback) {
    return firstAccountOfType(db, ControlAccount::Debtors, fallback);
}

qint64 clientsControlAccount(Database& db, qint64 fallback) {
    return firstAccountOfType(db, ControlAccount::Clients, fallback);
}

// The rows stand in the order of DocumentKind, which serves as the index: CreditNote is 2 and
// finds "cn". InterestCharge would be 4, past the end, but postingKind first turns it into
// DebitNote, 3. A new kind needs its row at the matching place.
const DocumentTables& documentTables(DocumentKind kind) {
    static constexpr DocumentTables tables[] = {
        {"bill", "billdet", "BL"},
        {"rct", "rctdet", "RT"},
        {"cn", "cndet", "CN"},
        {"dn", "dndet", "DN"},
    };
    return tables[static_cast<int>(postingKind(kind))];
}

// An interest charge gets "DN", so its ledger rows cannot be told from a debit note's by this code
// alone.
QString tranTypeCode(DocumentKind kind) {
    return QString::fromLatin1(documentTables(kind).tranType);
}

// Clears a document's lines and its debtor and account entries, but leaves the document's own row
// in place. The lines need only the record number, because each posting kind has its own line
// table. The ledgers are shared, so they also need the type: removing bill 7 deletes the 'BL' rows
// of 7 and keeps receipt 7's 'RT' rows. One transaction covers all three deletes, so lines and
// ledgers stay in step.
void removeDocumentEntries(Database& db, DocumentKind kind, qint64 record) {
    Transaction tx(db);
    db.execute(
        QStringLiteral("DELETE FROM %1 WHERE tranrecno=:record; "
                       "DELETE FROM arledger WHERE trantype=:trantype AND tranrecno=:record; "
                       "DELETE FROM acledger WHERE trantype=:trantype AND tranrecno=:record;")
            .arg(QLatin1String(documentTables(kind).lines)),
        {{":record", record}, {":trantype", tranTypeCode(kind)}});
    tx.commit();
}

// Does the same for a client transaction, whose entries lie in the clients' and accounts' ledgers.
// The 'CL' here is a transaction type; controlAccountSql uses the same letters for an account
// type, and the two are unrelated columns.
void removeClientTransactionEntries(Database& db, qint64 record) {
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM cledger WHERE trantype='CL' AND tranrecno=:record; "
                              "DELETE FROM acledger WHERE trantype='CL' AND tranrecno=:record;"),
               {{":record", record}});
    tx.commit();
}
