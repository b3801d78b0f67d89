/*
 * Checks, saves, deletes and lists the rows of cltran, and keeps their ledger entries in step with
 * them. The small check functions each return a problem text, empty when all is well, and serve
 * both the entry form, one field at a time, and clientTransactionProblem, which runs them over a
 * whole transaction. A save checks first, then writes the row, then replaces its entries, all
 * before one commit. A refusal travels as a thrown Refusal, so the commit is not reached.
 */
#include "clients/ClientTransaction.h"

#include "data/Database.h"
#include "data/LedgerEntries.h"
#include "data/LedgerPosting.h"
#include "data/Refusal.h"
#include "data/Transaction.h"
#include "masters/EntryChecks.h"
#include "masters/RowFields.h"

namespace {

// An empty problem stays empty instead of becoming "date: ", so a caller can return the result
// directly, as the last check of clientTransactionProblem does.
QString field(const char* name, const QString& problem) {
    return problem.isEmpty() ? problem : QString::fromLatin1(name) + QStringLiteral(": ") + problem;
}

// A table name cannot be bound as a parameter, so it is put into the SQL text; callers must pass a
// fixed name, not input. A record that does not exist gives an empty string, which the code checks
// then refuse as blank.
QString codeOf(Database& db, const char* table, qint64 record) {
    return db
        .scalar(
            QStringLiteral("SELECT code FROM %1 WHERE record=:record").arg(QLatin1String(table)),
            {{":record", record}})
        .toString();
}

// Holds no :record, because a parameter that the statement does not name is an error and the
// INSERT has none.
SqlParams rowParams(const ClientTransaction& t) {
    return {{":clrecno", t.client},
            {":date", t.date},
            {":ref", t.ref},
            {":ref2", optionalText(t.ref2)},
            {":chqno", optionalText(t.chqno)},
            {":desc", t.desc},
            {":acrecno", t.account},
            {":debit", QVariant::fromValue(t.debit)},
            {":credit", QVariant::fromValue(t.credit)}};
}

qint64 writeRow(Database& db, const ClientTransaction& t) {
    SqlParams params = rowParams(t);
    if (t.record == 0) {
        return db.insertRecord(
            QStringLiteral("INSERT INTO cltran (clrecno, date, ref, ref2, chqno, \"desc\", "
                           "acrecno, debit, credit) VALUES (:clrecno, :date, :ref, :ref2, "
                           ":chqno, :desc, :acrecno, :debit, :credit)"),
            params);
    }
    params.push_back({":record", t.record});
    const int changed = db.execute(
        QStringLiteral("UPDATE cltran SET clrecno=:clrecno, date=:date, ref=:ref, ref2=:ref2, "
                       "chqno=:chqno, \"desc\"=:desc, acrecno=:acrecno, debit=:debit, "
                       "credit=:credit WHERE record=:record"),
        params);
    // The row was deleted since it was loaded. Throwing here keeps the save from posting ledger
    // entries for a transaction that is gone.
    if (changed != 1)
        throw Refusal(QStringLiteral("cltran %1 does not exist any more").arg(t.record));
    return t.record;
}

}  // namespace

TransactionCodeCheck checkTransactionClient(Database& db, const QString& code) {
    if (code.trimmed().isEmpty())
        return {.problem = message::kBlank};
    // Should several clients share a code, the lowest record wins, so the same code gives the same
    // client each time.
    Query q = db.query(QStringLiteral("SELECT record, name FROM client WHERE code=:code "
                                      "ORDER BY record LIMIT 1"),
                       {{":code", code}});
    if (!q.next())
        return {.problem = message::kInvalidCode};
    return {.record = q.integer(0), .name = q.text(1)};
}

// Record and name are passed on even beside a problem, so callers must look at the problem before
// they use the record.
TransactionCodeCheck checkTransactionAccount(Database& db, const QString& code) {
    const CodeCheck check = checkAccountCode(db, code);
    return {.record = check.record, .name = check.name, .problem = check.problem};
}

QString transactionClientCode(Database& db, qint64 client) {
    return codeOf(db, "client", client);
}

QString transactionAccountCode(Database& db, qint64 account) {
    return codeOf(db, "account", account);
}

QString transactionDateProblem(Database& db, const QDate& date) {
    return dateProblem(db, date);
}

QString requiredTextProblem(const QString& text) {
    return text.trimmed().isEmpty() ? message::kBlank : QString();
}

Money transactionAmount(const std::optional<Money>& typed) {
    return typed.value_or(Money());
}

Money typedTransactionAmount(const QString& text) {
    return typedAmount(text, Money());
}

QString transactionAmountProblem(Money amount) {
    return amount < Money() ? message::kFieldNegative : amountLimitProblem(amount);
}

// Only two zeros are refused: 0.00 and 25.00 pass. Signs and limits are left to
// transactionAmountProblem.
QString transactionAmountsProblem(Money debit, Money credit) {
    return debit.isZero() && credit.isZero() ? message::kNoAmount : QString();
}

// A debit of 0.00 leaves the credit alone: with a credit of 40.00, entering 25.00 here clears it,
// while entering 0.00 keeps the 40.00.
void enterDebit(ClientTransaction& t, Money debit) {
    t.debit = debit;
    if (debit > Money())
        t.credit = Money();
}

void enterCredit(ClientTransaction& t, Money credit) {
    t.credit = credit;
    if (credit > Money())
        t.debit = Money();
}

ClientTransaction newClientTransaction(const QDate& programDate, qint64 client, qint64 account) {
    return {.client = client,
            .date = programDate,
            .ref = QStringLiteral("*Change*"),
            .desc = QStringLiteral("*Change*"),
            .account = account};
}

QString clientTransactionProblem(Database& db, const ClientTransaction& t) {
    // The record number is turned back into its code so that the form's own check can be reused. A
    // client of -1 has no code and comes out as a blank client.
    if (QString p = checkTransactionClient(db, codeOf(db, "client", t.client)).problem;
        !p.isEmpty())
        return field("client", p);
    if (QString p = transactionDateProblem(db, t.date); !p.isEmpty())
        return field("date", p);
    // The text is held by reference, which is valid because t outlives the loop. The name goes
    // into the message, the column into the width lookup.
    struct TextField {
        const char* name;
        const char* column;
        const QString& text;
    };
    for (const TextField& f :
         {TextField{"reference", "ref", t.ref}, TextField{"reference2", "ref2", t.ref2},
          TextField{"cheque", "chqno", t.chqno}, TextField{"description", "desc", t.desc}}) {
        const int width = columnWidth(QStringLiteral("cltran"), QLatin1String(f.column));
        if (QString p = typedTextProblem(f.text, width); !p.isEmpty())
            return field(f.name, p);
    }
    if (QString p = requiredTextProblem(t.ref); !p.isEmpty())
        return field("reference", p);
    if (QString p = requiredTextProblem(t.desc); !p.isEmpty())
        return field("description", p);
    if (QString p = checkTransactionAccount(db, codeOf(db, "account", t.account)).problem;
        !p.isEmpty())
        return field("account", p);
    if (QString p = transactionAmountProblem(t.debit); !p.isEmpty())
        return field("debit", p);
    if (QString p = transactionAmountProblem(t.credit); !p.isEmpty())
        return field("credit", p);
    return field("amount", transactionAmountsProblem(t.debit, t.credit));
}

// The checks run inside the transaction, so that what they read and what is written belong to the
// same unit of work.
qint64 saveClientTransaction(Database& db, const ClientTransaction& t) {
    Transaction tx(db);
    if (const QString problem = clientTransactionProblem(db, t); !problem.isEmpty())
        throw Refusal(problem);
    const qint64 record = writeRow(db, t);
    // The old entries go before the new ones are posted, or a changed transaction would count
    // twice in the ledgers. Posting is given only the record number, so the row must already hold
    // its new values.
    removeClientTransactionEntries(db, record);
    postClientTransaction(db, record);
    tx.commit();
    return record;
}

void deleteClientTransaction(Database& db, qint64 record) {
    Transaction tx(db);
    removeClientTransactionEntries(db, record);
    db.execute(QStringLiteral("DELETE FROM cltran WHERE record=:record"), {{":record", record}});
    tx.commit();
}

// The values fill the struct by position: the column order here must match the member order of
// ClientTransaction after record. A new member needs a change in both places.
ClientTransaction loadClientTransaction(Database& db, qint64 record) {
    Query q = db.query(QStringLiteral("SELECT clrecno, date, ref, ref2, chqno, \"desc\", acrecno, "
                                      "debit, credit FROM cltran WHERE record=:record"),
                       {{":record", record}});
    if (!q.next())
        throw Refusal(QStringLiteral("cltran %1 does not exist").arg(record));
    return {record,    q.integer(0), q.date(1),    q.text(2),  q.text(3),
            q.text(4), q.text(5),    q.integer(6), q.money(7), q.money(8)};
}

std::vector<ClientTransactionRow> listClientTransactions(Database& db) {
    // The left join keeps a transaction in the list even when its client no longer exists. Sorting
    // by record as well gives entries of one date a fixed order. A credit of 40.00 is read as
    // -40.00 and listed as 40.00.
    Query q =
        db.query(QStringLiteral("SELECT a.record, a.date, b.name, a.ref, a.debit-a.credit "
                                "FROM cltran a LEFT JOIN client b ON a.clrecno=b.record "
                                "ORDER BY a.date, a.record"));
    std::vector<ClientTransactionRow> rows;
    while (q.next())
        rows.push_back({q.integer(0), q.date(1), q.text(2), q.text(3), q.money(4).abs()});
    return rows;
}
