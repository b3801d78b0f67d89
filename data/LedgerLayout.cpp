/*
 * Turns a stored document or client transaction into the ledger rows it posts, and reads those
 * sources from the database. A reader yields a header with its lines, documentEntries builds the
 * rows and their total in memory, and postDocumentEntries hands them to the accounts and debtors'
 * ledgers. Building the rows needs no database, so a caller can post them or only compare them.
 * Nothing here removes rows posted earlier; that has to happen before a document is posted again.
 */
#include "data/LedgerLayout.h"

#include "data/Database.h"

namespace {

// Separates the kinds that lower a debtor's debt from the others. The line filter, the sign of the
// debtor entries, the debit and credit sides and the columns read all follow from this choice.
bool settlesBills(DocumentKind kind) {
    return kind == DocumentKind::Receipt || kind == DocumentKind::CreditNote;
}

// A bill and an interest debit note owe their total as one debt; a typed debit
// note owes each line as its own. Interest notes are numbered and posted by
// assignment or typed in the form, and post the same way both times.
bool owesTotal(const LedgerDocument& d) {
    return d.kind == DocumentKind::Bill || (d.kind == DocumentKind::DebitNote && d.interest);
}

// A line that fails this gives no entry and adds nothing to the total. A bill line of 50 with
// bitemrecno 0 stays out of both ledgers and out of the amount, as does a receipt line whose bill
// number is only spaces.
bool lineCounts(const LedgerDocument& d, const LedgerLine& line) {
    if (settlesBills(d.kind))
        return !line.text.trimmed().isEmpty();
    // Lines of an interest note count even with bitemrecno 0, so the flag has to be right before
    // the entries are built.
    return d.interest || line.bitemrecno > 0;
}

// The description is the debtor's name; a line's own text reaches the ledger only as reference 2.
AccountsEntry accountsEntry(const LedgerDocument& d, qint64 account, const QString& ref2,
                            Money debit, Money credit) {
    return {.acrecno = account,
            .clrecno = d.client,
            .ref = d.number,
            .date = d.date,
            .ref2 = ref2,
            .chqno = d.chqno,
            .desc = d.debtorName,
            .debit = debit,
            .credit = credit,
            .trantype = tranTypeCode(d.kind),
            .tranrecno = d.record};
}

DebtorEntry debtorEntry(const LedgerDocument& d, const QString& ref2, Money amt) {
    return {.arprecno = d.debtor,
            .ref = d.number,
            .ref2 = ref2,
            .chqno = d.chqno,
            .date = d.date,
            .amount = amt,
            .trantype = tranTypeCode(d.kind),
            .tranrecno = d.record};
}

// DocumentReader::next reads these columns by position, so one added or moved here must change
// there too. The left join keeps a document whose debtor is gone, and the IS NULL column marks it.
QString headerSql(DocumentKind kind, const QString& filter) {
    return QStringLiteral(
               "SELECT d.record, d.arprecno, d.ref, d.ref2, d.chqno, d.date, d.amt, %2, "
               "a.record IS NULL, a.clrecno, a.name, %4 FROM %1 d LEFT JOIN ardata a ON "
               "a.record=d.arprecno%3 ORDER BY d.record")
        .arg(QLatin1String(documentTables(kind).header),
             kind == DocumentKind::DebitNote ? QStringLiteral("d.\"int\"") : QStringLiteral("0"),
             filter, controlAccountSql(ControlAccount::Debtors, kMissingControlAccount));
}

// Both shapes of line arrive in the same five columns, with a constant 0 where a settling kind has
// no item. Sorting by tranrecno first keeps the lines in step with the headers.
QString linesSql(DocumentKind kind, const QString& filter) {
    const bool settles = settlesBills(kind);
    return QStringLiteral(
               "SELECT l.tranrecno, %2, %3, l.amt, l.acrecno FROM %1 l%4 "
               "ORDER BY l.tranrecno, l.record")
        .arg(QLatin1String(documentTables(kind).lines),
             settles ? QStringLiteral("0") : QStringLiteral("l.bitemrecno"),
             settles ? QStringLiteral("l.ref") : QStringLiteral("l.\"desc\""), filter);
}

// Zero or less gives no parameters, which readRows takes as a read of all rows; the SQL must drop
// its :record filter under the same condition.
SqlParams recordParam(qint64 record) {
    if (record <= 0)
        return {};
    return {{":record", record}};
}

// A read of one source's rows is a query; a read of all is streamed.
Query readRows(Database& db, const QString& sql, const SqlParams& params) {
    return params.empty() ? db.stream(sql) : db.query(sql, params);
}

}  // namespace

// Two counted lines of 100 and 50 show the three layouts. A bill credits 100 and 50, debits the
// control account 150 and raises the debtor once by 150. A typed debit note differs in raising the
// debtor by 100 and by 50. A receipt debits 100 and 50, credits the control account 150 and lowers
// the debtor by 100 and by 50.
DocumentEntries documentEntries(const LedgerDocument& d, const std::vector<LedgerLine>& lines) {
    DocumentEntries e;
    const bool settles = settlesBills(d.kind);
    const bool whole = owesTotal(d);
    for (const LedgerLine& line : lines) {
        if (!lineCounts(d, line))
            continue;
        if (settles) {
            e.accounts.push_back(accountsEntry(d, line.acrecno, line.text, line.amount, Money()));
            e.debtors.push_back(debtorEntry(d, line.text, -line.amount));
        } else if (whole) {
            e.accounts.push_back(accountsEntry(d, line.acrecno, d.ref2, Money(), line.amount));
        } else {
            e.accounts.push_back(accountsEntry(d, line.acrecno, line.text, Money(), line.amount));
            e.debtors.push_back(debtorEntry(d, line.text, line.amount));
        }
        e.total += line.amount;
    }
    // The single debt can be added only after the loop, when the total is complete.
    if (whole)
        e.debtors.push_back(debtorEntry(d, d.ref2, e.total));
    // The control entry balances the line entries, so it takes the opposite side with their sum.
    if (settles) {
        e.accounts.push_back(accountsEntry(d, d.control, d.ref2, Money(), e.total));
    } else {
        e.accounts.push_back(accountsEntry(d, d.control, d.ref2, e.total, Money()));
    }
    return e;
}

// The query passed in must select its columns in the order ClientTransactionReader does, as they
// are read by position.
AccountsEntry clientTransactionRow(const Query& q) {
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
            .tranrecno = q.integer(9)};
}

// The client's row and the control row mirror the transaction: a debit of 100 on its own account
// becomes a credit of 100 in both.
ClientTransactionEntries clientTransactionEntries(const AccountsEntry& own, qint64 control) {
    ClientTransactionEntries e{.client = {.clrecno = own.clrecno,
                                          .ref = own.ref,
                                          .ref2 = own.ref2,
                                          .date = own.date,
                                          .chqno = own.chqno,
                                          .desc = own.desc,
                                          .debit = own.credit,
                                          .credit = own.debit,
                                          .trantype = own.trantype,
                                          .tranrecno = own.tranrecno},
                               .own = own,
                               .control = own};
    e.control.acrecno = control;
    e.control.debit = own.credit > Money() ? own.credit : Money();
    e.control.credit = own.debit > Money() ? own.debit : Money();
    return e;
}

void postDocumentEntries(Database& db, const DocumentEntries& entries) {
    for (const AccountsEntry& a : entries.accounts)
        postAccountsEntry(db, a);
    for (const DebtorEntry& d : entries.debtors)
        postDebtorEntry(db, d);
}

void postClientTransactionEntries(Database& db, const ClientTransactionEntries& entries) {
    postClientEntry(db, entries.client);
    postAccountsEntry(db, entries.own);
    postAccountsEntry(db, entries.control);
}

// Headers and lines are two open reads walked side by side. The first line is fetched at once
// because next() expects a line to be waiting in lines_ whenever haveLine_ is true.
DocumentReader::DocumentReader(Database& db, DocumentKind kind, const QString& headerFilter,
                               const QString& lineFilter, const SqlParams& params)
    : kind_(kind),
      headers_(readRows(db, headerSql(kind, headerFilter), params)),
      lines_(readRows(db, linesSql(kind, lineFilter), params)) {
    haveLine_ = lines_.next();
}

// A waiting document has the number "?". The coalesce keeps documents with a NULL number among the
// numbered ones, since NULL compared with "?" would otherwise drop them.
DocumentReader::DocumentReader(Database& db, DocumentKind kind, Which which)
    : DocumentReader(
          db, kind,
          which == Which::Numbered ? QStringLiteral(" WHERE coalesce(d.ref,'')<>'?'")
                                   : QStringLiteral(" WHERE d.ref='?'"),
          // The lines of all documents are fewer statements than those of the
          // numbered ones; the waiting ones are a month's few among years'.
          which == Which::Numbered
              ? QString()
              : QStringLiteral(" WHERE l.tranrecno IN (SELECT record FROM %1 WHERE ref='?')")
                    .arg(QLatin1String(documentTables(kind).header)),
          {}) {}

DocumentReader::DocumentReader(Database& db, DocumentKind kind, qint64 record)
    : DocumentReader(db, kind, QStringLiteral(" WHERE d.record=:record"),
                     QStringLiteral(" WHERE l.tranrecno=:record"), {{":record", record}}) {}

bool DocumentReader::next(LedgerDocument& d, std::vector<LedgerLine>& lines) {
    if (!headers_.next())
        return false;
    const bool debtorGone = headers_.boolean(8);
    d = {.kind = kind_,
         .record = headers_.integer(0),
         .debtor = headers_.integer(1),
         .number = headers_.text(2),
         .ref2 = headers_.text(3),
         .chqno = headers_.text(4),
         .date = headers_.date(5),
         .storedAmount = headers_.money(6),
         .interest = headers_.boolean(7),
         .client = debtorGone ? -1 : headers_.integer(9),
         .debtorName = debtorGone ? QString() : headers_.text(10),
         .control = headers_.integer(11)};
    // With headers 3 and 7 and lines of 3, 5 and 7, the call for 7 skips the line of 5. The first
    // line of a later document stays current for the next call.
    lines.clear();
    // Lines of documents left out (unnumbered or gone) are passed over.
    while (haveLine_ && lines_.integer(0) < d.record)
        haveLine_ = lines_.next();
    for (; haveLine_ && lines_.integer(0) == d.record; haveLine_ = lines_.next()) {
        lines.push_back({lines_.integer(1), lines_.text(2), lines_.money(3), lines_.integer(4)});
    }
    return true;
}

// The filter and recordParam both test for a record above zero, so the placeholder and its value
// appear together or not at all.
ClientTransactionReader::ClientTransactionReader(Database& db, qint64 record)
    : rows_(readRows(db,
                     QStringLiteral("SELECT acrecno, clrecno, ref, date, ref2, chqno, \"desc\", "
                                    "debit, credit, record FROM cltran%1 ORDER BY record")
                         .arg(record > 0 ? QStringLiteral(" WHERE record=:record") : QString()),
                     recordParam(record))) {}

bool ClientTransactionReader::next(AccountsEntry& transaction) {
    if (!rows_.next())
        return false;
    transaction = clientTransactionRow(rows_);
    return true;
}
