#include "data/LedgerPosting.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Numbering.h"
#include "data/Transaction.h"

#include <vector>

namespace {

// What every entry of one document shares.
struct Document {
    DocumentKind kind = DocumentKind::Bill;
    qint64 record = 0;
    qint64 debtor = 0;
    QString number{};
    QString ref2{};
    QString chqno{};
    QDate date{};
    Money amt{};
    bool interest = false;
    qint64 client = -1;
    QString debtorName{};
    qint64 control = kMissingControlAccount;
};

// A line's text is its description on bills and debit notes and the settled
// bill's number on receipts and credit notes.
struct Line {
    qint64 bitemrecno = 0;
    QString text{};
    Money amt{};
    qint64 acrecno = 0;
};

bool settlesBills(DocumentKind kind) {
    return kind == DocumentKind::Receipt || kind == DocumentKind::CreditNote;
}

Document readDocument(Database& db, DocumentKind kind, qint64 record) {
    const QString sql =
        QStringLiteral(
            "SELECT arprecno, ref, ref2, chqno, date, amt, %2 FROM %1 WHERE record=:record")
            .arg(QLatin1String(documentTables(kind).header),
                 kind == DocumentKind::DebitNote ? QStringLiteral("\"int\"") : QStringLiteral("0"));
    Query q = db.query(sql, {{":record", record}});
    if (!q.next()) {
        throw DbError(QStringLiteral("%1 %2 does not exist")
                          .arg(QLatin1String(documentTables(kind).header))
                          .arg(record));
    }
    Document d{.kind = kind,
               .record = record,
               .debtor = q.integer(0),
               .number = q.text(1),
               .ref2 = q.text(2),
               .chqno = q.text(3),
               .date = q.date(4),
               .amt = q.money(5),
               .interest = q.boolean(6)};
    const DebtorParty debtor = debtorParty(db, d.debtor);
    d.client = debtor.client;
    d.debtorName = debtor.name;
    d.control = debtorsControlAccount(db, kMissingControlAccount);
    return d;
}

std::vector<Line> readLines(Database& db, DocumentKind kind, qint64 record) {
    const QString sql =
        QStringLiteral(
            "SELECT %2, %3, amt, acrecno FROM %1 WHERE tranrecno=:record ORDER BY record")
            .arg(QLatin1String(documentTables(kind).lines),
                 settlesBills(kind) ? QStringLiteral("0") : QStringLiteral("bitemrecno"),
                 settlesBills(kind) ? QStringLiteral("ref") : QStringLiteral("\"desc\""));
    Query q = db.query(sql, {{":record", record}});
    std::vector<Line> lines;
    while (q.next())
        lines.push_back({q.integer(0), q.text(1), q.money(2), q.integer(3)});
    return lines;
}

bool lineCounts(const Document& d, const Line& line) {
    if (settlesBills(d.kind))
        return !line.text.trimmed().isEmpty();
    return d.interest || line.bitemrecno > 0;
}

void postAccounts(Database& db, const Document& d, qint64 account, const QString& ref2, Money debit,
                  Money credit) {
    postAccountsEntry(db, {.acrecno = account,
                           .clrecno = d.client,
                           .ref = d.number,
                           .date = d.date,
                           .ref2 = ref2,
                           .chqno = d.chqno,
                           .desc = d.debtorName,
                           .debit = debit,
                           .credit = credit,
                           .trantype = tranTypeCode(d.kind),
                           .tranrecno = d.record});
}

void postDebtor(Database& db, const Document& d, const QString& ref2, Money amt) {
    postDebtorEntry(db, {.arprecno = d.debtor,
                         .ref = d.number,
                         .ref2 = ref2,
                         .chqno = d.chqno,
                         .date = d.date,
                         .amt = amt,
                         .trantype = tranTypeCode(d.kind),
                         .tranrecno = d.record});
}

void postLine(Database& db, const Document& d, const Line& line) {
    switch (d.kind) {
        case DocumentKind::Bill:
            postAccounts(db, d, line.acrecno, d.ref2, Money(), line.amt);
            break;
        case DocumentKind::DebitNote:
            postAccounts(db, d, line.acrecno, line.text, Money(), line.amt);
            postDebtor(db, d, line.text, line.amt);
            break;
        case DocumentKind::Receipt:
        case DocumentKind::CreditNote:
            postAccounts(db, d, line.acrecno, line.text, line.amt, Money());
            postDebtor(db, d, line.text, -line.amt);
            break;
    }
}

void postTotal(Database& db, const Document& d, Money total) {
    if (d.kind == DocumentKind::Bill)
        postDebtor(db, d, d.ref2, total);
    if (settlesBills(d.kind)) {
        postAccounts(db, d, d.control, d.ref2, Money(), total);
    } else {
        postAccounts(db, d, d.control, d.ref2, total, Money());
    }
}

void storeAmount(Database& db, const Document& d, Money total) {
    db.execute(QStringLiteral("UPDATE %1 SET amt=:amt WHERE record=:record")
                   .arg(QLatin1String(documentTables(d.kind).header)),
               {{":amt", QVariant::fromValue(total)}, {":record", d.record}});
}

// A client transaction as the entry on its own account.
AccountsEntry readClientTransaction(Database& db, qint64 record) {
    Query q = db.query(QStringLiteral("SELECT acrecno, clrecno, ref, date, ref2, chqno, \"desc\", "
                                      "debit, credit FROM cltran WHERE record=:record"),
                       {{":record", record}});
    if (!q.next())
        throw DbError(QStringLiteral("cltran %1 does not exist").arg(record));
    return {.acrecno = q.integer(0),
            .clrecno = q.integer(1),
            .ref = q.text(2),
            .date = q.date(3),
            .ref2 = q.text(4),
            .chqno = q.text(5),
            .desc = q.text(6),
            .debit = q.money(7),
            .credit = q.money(8),
            .trantype = QStringLiteral("CL"),
            .tranrecno = record};
}

}  // namespace

Money postDocument(Database& db, DocumentKind kind, qint64 record) {
    Transaction tx(db);
    const Document d = readDocument(db, kind, record);
    Money total{};
    for (const Line& line : readLines(db, kind, record)) {
        if (!lineCounts(d, line))
            continue;
        postLine(db, d, line);
        total += line.amt;
    }
    storeAmount(db, d, total);
    postTotal(db, d, total);
    tx.commit();
    return total;
}

QString postRunDocumentOnNumbering(Database& db, DocumentKind kind, qint64 record) {
    Transaction tx(db);
    const QString number =
        postRunDocumentOnNumbering(db, kind, record, nextDocumentNumber(db, kind));
    tx.commit();
    return number;
}

QString postRunDocumentOnNumbering(Database& db, DocumentKind kind, qint64 record,
                                   const QString& number) {
    if (kind != DocumentKind::Bill && kind != DocumentKind::DebitNote) {
        throw DbError(QStringLiteral("Only bills and debit notes are numbered by a run"));
    }
    Transaction tx(db);
    Document d = readDocument(db, kind, record);
    if (d.number != QStringLiteral("?")) {
        throw DbError(QStringLiteral("%1 %2 is already numbered")
                          .arg(QLatin1String(documentTables(kind).header))
                          .arg(record));
    }
    d.number = number;
    for (const Line& line : readLines(db, kind, record)) {
        postAccounts(db, d, line.acrecno, d.ref2, Money(), line.amt);
    }
    db.execute(QStringLiteral("UPDATE %1 SET ref=:ref WHERE record=:record")
                   .arg(QLatin1String(documentTables(kind).header)),
               {{":ref", d.number}, {":record", record}});
    postDebtor(db, d, d.ref2, d.amt);
    postAccounts(db, d, d.control, d.ref2, d.amt, Money());
    tx.commit();
    return d.number;
}

void postClientTransaction(Database& db, qint64 record) {
    Transaction tx(db);
    const AccountsEntry own = readClientTransaction(db, record);
    // The clients' ledger keeps the client's side, the mirror of the account's.
    postClientEntry(db, {.clrecno = own.clrecno,
                         .ref = own.ref,
                         .ref2 = own.ref2,
                         .date = own.date,
                         .chqno = own.chqno,
                         .desc = own.desc,
                         .debit = own.credit,
                         .credit = own.debit,
                         .trantype = own.trantype,
                         .tranrecno = own.tranrecno});
    postAccountsEntry(db, own);
    AccountsEntry control = own;
    control.acrecno = clientsControlAccount(db, kMissingControlAccount);
    control.debit = own.credit > Money() ? own.credit : Money();
    control.credit = own.debit > Money() ? own.debit : Money();
    postAccountsEntry(db, control);
    tx.commit();
}
