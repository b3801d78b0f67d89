/*
 * Checks the stored ledgers and the records behind them, sending a line per step to lineDone and
 * returning whether anything was wrong. run() goes from the ledger totals through orphaned and
 * unposted rows to the fields of each client transaction and document, and ends by comparing the
 * posted rows through LedgerComparison. The field checks stream a table in record order, gather
 * changed error texts in an ErrorWriter and store them once the read is over. The other steps only
 * count and report.
 */
#include "processes/LedgerVerify.h"

#include "data/Database.h"
#include "data/LedgerEntries.h"
#include "data/PreferencesStore.h"
#include "data/ScratchTable.h"
#include "processes/LedgerComparison.h"
#include "processes/RunTransaction.h"

#include <QDate>
#include <QSet>
#include <string_view>

namespace {

QString foundText(qint64 count) {
    return count == 0
               ? QStringLiteral("OK!")
               : QStringLiteral("Found %1").arg(countedNoun(count, QStringLiteral("record")));
}

// Enough named sources for the operator to start from; a rebuild mends them all.
constexpr size_t kNamedDifferences = 50;

// words goes into the lines of the reference checks, numberName into the error texts about a
// missing or repeated number, and verifyingLine is shown as it stands.
struct DocumentCheck {
    DocumentKind kind;
    const char* words;
    const char* numberName;
    const char* verifyingLine;
};

// run() reaches these entries by index through verifyDocuments(k) with its own bound of 4, so a
// new entry needs that bound raised too.
constexpr DocumentCheck kDocumentChecks[] = {
    {DocumentKind::Bill, "billing", "bill number", "Verifying billing transaction table..."},
    {DocumentKind::Receipt, "receipt", "receipt number", "Verifying receipt transaction table..."},
    {DocumentKind::CreditNote, "credit note", "credit note number",
     "Verifying credit note transaction table..."},
    {DocumentKind::DebitNote, "debit note", "debit note number",
     "Verifying debit note transaction table..."},
};

// Run-made documents still marked "?" are in no ledger by design.
bool numberedOnly(DocumentKind kind) {
    // Receipts and credit notes get no such exemption in verifyReferences: one that has no ledger
    // rows counts as unposted whatever its number.
    return kind == DocumentKind::Bill || kind == DocumentKind::DebitNote;
}

// The accounting period of the preferences; a row outside it is reported.
struct Period {
    QDate first;
    QDate last;
    // Both end dates belong to the period. If either date of the preferences is invalid, nothing
    // is inside, and every row that gets as far as this test is reported.
    bool contains(QDate d) const {
        return d.isValid() && first.isValid() && last.isValid() && first <= d && d <= last;
    }
};

Period accountingPeriod(Database& db) {
    const Preferences prefs = PreferencesStore(db).load();
    return {prefs.date1, prefs.date2};
}

// The new error texts of one table, gathered while the table is read and
// written back afterwards in one statement, so the read is never disturbed.
class ErrorWriter {
  public:
    // Keyed by record, so that writing back is one look-up per changed row.
    explicit ErrorWriter(Database& db) : db_(db), changes_(db) {
        // The table is made on construction, so the writer has to exist before the first note();
        // the callers build it before they open their stream.
        db_.execute(QStringLiteral("CREATE TEMP TABLE %1 (record INTEGER PRIMARY KEY, error TEXT)")
                        .arg(changes_.quotedName()));
    }

    // Writes only where the stored text differs; a passing row loses its old text.
    void note(qint64 record, const QString& stored, const QString& error) {
        // Null and empty QStrings compare equal, so a passing row with no stored text costs no
        // write. Call this at most once per record, because record is the primary key and a second
        // insert would fail.
        if (stored == error)
            return;
        // An empty error is stored as NULL, which is how apply() clears an old text. Other texts
        // are cut to their first 50 characters.
        writeRow(db_,
                 QStringLiteral("INSERT INTO %1 (record, error) VALUES (:record, :error)")
                     .arg(changes_.quotedName()),
                 {{":record", record},
                  {":error", error.isEmpty() ? QVariant() : QVariant(error.left(50))}});
    }

    // The WHERE clause is essential: without it the subquery would give NULL for every row not
    // noted, and wipe error texts that still hold.
    void apply(const QString& table) {
        db_.execute(QStringLiteral(
                        "UPDATE %1 SET error=(SELECT e.error FROM %2 e WHERE e.record=%1.record) "
                        "WHERE record IN (SELECT record FROM %2)")
                        .arg(table, changes_.quotedName()));
    }

  private:
    Database& db_;
    ScratchTable changes_;
};

// The document numbers that more than one document of the table carries.
QSet<QString> duplicatedNumbers(Database& db, const QString& header) {
    // Gathered in one query before the documents are read, so that the test for each document is a
    // look-up in memory. Null numbers are left out.
    QSet<QString> numbers;
    Query q = db.query(QStringLiteral("SELECT ref FROM %1 WHERE ref IS NOT NULL GROUP BY ref "
                                      "HAVING count(record) > 1")
                           .arg(header));
    while (q.next())
        numbers.insert(q.text(0));
    return numbers;
}

// Lines read in the order of the documents they belong to (column 0).
class LineStream {
  public:
    // Reads the first line at once, so at() can be asked straight away. The SQL must sort by
    // column 0 ascending, as skipTo() only moves forward and would miss lines that come out of
    // order.
    LineStream(Database& db, const QString& sql) : q_(db.stream(sql)) { next(); }
    void next() { have_ = q_.next(); }
    // Passes the lines of documents before this one, whose documents are gone.
    void skipTo(qint64 record) {
        while (have_ && q_.integer(0) < record)
            next();
    }
    bool at(qint64 record) const { return have_ && q_.integer(0) == record; }
    const Query& query() const { return q_; }

  private:
    Query q_;
    bool have_ = false;
};

}  // namespace

LedgerVerifier::LedgerVerifier(Database& db, RunFeedback& feedback,
                               std::function<void(const QString&)> lineDone)
    : db_(db), feedback_(feedback), lineDone_(std::move(lineDone)) {}

void LedgerVerifier::addLine(const QString& line) {
    // The constructor must have been given a callable, since calling an empty std::function throws
    // std::bad_function_call.
    lineDone_(line);
}

bool LedgerVerifier::run() {
    bool errors = verifyBalance();
    // The call stands to the left of || so that it always runs; with errors first, one failure
    // would skip the remaining steps, their lines and their error texts.
    errors = verifyReferences() || errors;
    errors = verifyClientTransactions() || errors;
    for (int k = 0; k < 4; ++k)
        errors = verifyDocuments(k) || errors;
    errors = verifyPostings() || errors;
    addLine(QString());
    return errors;
}

bool LedgerVerifier::verifyBalance() {
    const QString step = QStringLiteral("Checking if accounts ledger is balanced...");
    feedback_.setStatus(step);
    // The sums are taken as whole cents, and coalesce makes an empty ledger balance. Debits of
    // 150.00 against credits of 149.50 leave 15000 - 14950 = 50 cents; the difference is negative
    // when credits are larger.
    const Money difference = Money::fromCents(
        db_.scalar(QStringLiteral(
                       "SELECT coalesce(sum(debit),0)-coalesce(sum(credit),0) FROM acledger"))
            .toLongLong());
    addLine(step + (difference.isZero() ? QStringLiteral("OK!")
                                        : QStringLiteral("Difference: ") + difference.toDisplay()));
    return !difference.isZero();
}

// Each check is an anti-join spelt as a left join: "NOT IN (subquery)" counts
// nothing at all once the subquery holds one null, and a server runs it row
// against row when the subquery's rows outgrow its memory for one statement.
bool LedgerVerifier::verifyReferences() {
    bool errors = false;
    // Expects a query that returns a single count. It runs every check to the end and only adds to
    // errors, so an earlier failure is never lost.
    auto check = [&](const QString& step, const QString& sql, const SqlParams& params) {
        feedback_.setStatus(step);
        const qint64 count = db_.scalar(sql, params).toLongLong();
        addLine(step + foundText(count));
        errors = errors || count > 0;
    };
    // The subquery leaves out transactions still marked "?", so ledger rows of those count as
    // orphaned as well. coalesce keeps transactions with a null ref, which a bare comparison would
    // drop, making their rows look orphaned.
    check(QStringLiteral("Checking if creditors' ledger contains orphaned transaction records..."),
          QStringLiteral("SELECT count(*) FROM cledger l LEFT JOIN (SELECT record FROM cltran "
                         "WHERE coalesce(ref,'')<>'?') t ON t.record=l.tranrecno "
                         "WHERE l.trantype='CL' AND t.record IS NULL"),
          {});
    // Counts ledger rows and not documents: three rows that point to one deleted bill count as 3.
    for (const DocumentCheck& d : kDocumentChecks) {
        check(QStringLiteral("Checking if debtors' ledger contains orphaned %1 records...")
                  .arg(QLatin1String(d.words)),
              QStringLiteral("SELECT count(*) FROM arledger l LEFT JOIN (SELECT record FROM %1 "
                             "WHERE coalesce(ref,'')<>'?') d ON d.record=l.tranrecno "
                             "WHERE l.trantype=:type AND d.record IS NULL")
                  .arg(QLatin1String(documentTables(d.kind).header)),
              {{":type", tranTypeCode(d.kind)}});
    }
    const QString unposted =
        QStringLiteral("Checking if %1 transaction table contains unposted records in %2...");
    // Here the sources are counted, each at most once: a transaction that has rows in the ledger
    // drops out, and one without any joins to a single null row.
    for (const char* ledger : {"cledger", "acledger"}) {
        check(unposted.arg(QStringLiteral("client"), ledger == std::string_view("cledger")
                                                         ? QStringLiteral("clients' ledger")
                                                         : QStringLiteral("accounts ledger")),
              QStringLiteral("SELECT count(*) FROM cltran t LEFT JOIN (SELECT DISTINCT "
                             "tranrecno FROM %1 WHERE trantype='CL') l ON l.tranrecno=t.record "
                             "WHERE l.tranrecno IS NULL")
                  .arg(QLatin1String(ledger)),
              {});
    }
    for (const DocumentCheck& d : kDocumentChecks) {
        for (const char* ledger : {"arledger", "acledger"}) {
            // The third argument is either empty or a whole condition ending in AND, so the WHERE
            // clause reads correctly both ways.
            check(unposted.arg(QLatin1String(d.words), ledger == std::string_view("arledger")
                                                           ? QStringLiteral("debtors' ledger")
                                                           : QStringLiteral("accounts ledger")),
                  QStringLiteral("SELECT count(*) FROM %1 d LEFT JOIN (SELECT DISTINCT "
                                 "tranrecno FROM %2 WHERE trantype=:type) l ON "
                                 "l.tranrecno=d.record WHERE %3l.tranrecno IS NULL")
                      .arg(QLatin1String(documentTables(d.kind).header), QLatin1String(ledger),
                           numberedOnly(d.kind) ? QStringLiteral("coalesce(d.ref,'')<>'?' AND ")
                                                : QString()),
                  {{":type", tranTypeCode(d.kind)}});
        }
    }
    return errors;
}

bool LedgerVerifier::verifyClientTransactions() {
    const QString step = QStringLiteral("Verifying client transaction table...");
    feedback_.setStatus(step);
    const Period period = accountingPeriod(db_);
    ProgressCounter progress(
        feedback_, db_.scalar(QStringLiteral("SELECT count(*) FROM cltran")).toLongLong());
    ErrorWriter writer(db_);
    // The left joins keep transactions whose client or account does not exist; the IS NULL columns
    // then come out true. Inner joins would drop the very rows to be reported.
    Query q = db_.stream(QStringLiteral(
        "SELECT t.record, t.error, c.record IS NULL, t.date, t.ref, a.record IS NULL, "
        "t.debit, t.credit FROM cltran t LEFT JOIN client c ON c.record=t.clrecno "
        "LEFT JOIN account a ON a.record=t.acrecno ORDER BY t.record"));
    qint64 count = 0;
    while (q.next()) {
        const Money debit = q.money(6), credit = q.money(7);
        QString error;
        // The tests run in order and only the first failure is kept. A row with an unknown client
        // and a negative debit is stored as "Invalid client code" and counts as one error.
        if (q.boolean(2)) {
            error = QStringLiteral("Invalid client code");
        } else if (!period.contains(q.date(3))) {
            error = QStringLiteral("Date is not within range");
        } else if (q.text(4).trimmed().isEmpty()) {
            error = QStringLiteral("reference is blank");
        } else if (q.boolean(5)) {
            error = QStringLiteral("Invalid account code");
        } else if (debit < Money()) {
            error = QStringLiteral("Debit amount is negative");
        } else if (credit < Money()) {
            error = QStringLiteral("Credit amount is negative");
        } else if (debit.isZero() && credit.isZero()) {
            error = QStringLiteral("Both debit and credit amounts are zeroes");
        }
        // Called for passing rows too, since that is what removes a text left by an earlier run.
        writer.note(q.integer(0), q.text(1), error);
        if (!error.isEmpty())
            ++count;
        progress.step();
    }
    writer.apply(QStringLiteral("cltran"));
    addLine(step + QStringLiteral("%1 found").arg(countedNoun(count, QStringLiteral("error"))));
    return count > 0;
}

// Walks the documents and their lines side by side, both in record order, as in a merge join. The
// header is tested first, and only a document with a sound header has its lines examined.
bool LedgerVerifier::verifyDocuments(int k) {
    const DocumentCheck& check = kDocumentChecks[k];
    const DocumentTables& t = documentTables(check.kind);
    const QString header = QLatin1String(t.header);
    const QString step = QString::fromLatin1(check.verifyingLine);
    feedback_.setStatus(step);
    const Period period = accountingPeriod(db_);
    const QString numberName = QLatin1String(check.numberName);
    // Only the lines of these kinds are asked for bitemrecno; for the others the query selects a
    // constant 0 in its place.
    const bool itemsChecked =
        check.kind == DocumentKind::Bill || check.kind == DocumentKind::DebitNote;
    ProgressCounter progress(
        feedback_, db_.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(header)).toLongLong());
    const QSet<QString> duplicated = duplicatedNumbers(db_, header);
    ErrorWriter writer(db_);
    // Only debit notes are asked for the "int" column, which marks interest; the other kinds get 0
    // there, so that the column positions stay the same for all.
    Query q = db_.stream(
        QStringLiteral("SELECT d.record, d.error, a.record IS NULL, d.date, d.ref, d.amt, %2 "
                       "FROM %1 d LEFT JOIN ardata a ON a.record=d.arprecno ORDER BY d.record")
            .arg(header, check.kind == DocumentKind::DebitNote ? QStringLiteral("d.\"int\"")
                                                               : QStringLiteral("0")));
    // The lines are read as a second stream in document order beside the
    // documents, instead of one query per document.
    LineStream lines(
        db_, QStringLiteral("SELECT l.tranrecno, l.amt, %2, c.record IS NULL FROM %1 l "
                            "LEFT JOIN account c ON c.record=l.acrecno ORDER BY l.tranrecno, "
                            "l.record")
                 .arg(QLatin1String(t.lines),
                      itemsChecked
                          ? QStringLiteral(
                                "NOT EXISTS (SELECT 1 FROM billitem i WHERE i.record=l.bitemrecno)")
                          : QStringLiteral("0")));
    qint64 count = 0;
    while (q.next()) {
        const qint64 record = q.integer(0);
        const QString ref = q.text(4);
        const Money amt = q.money(5);
        // Also passes the lines of an earlier document that failed a header test, since those were
        // never read in the loop below. It has to run before at() is asked.
        lines.skipTo(record);
        QString error;
        if (q.boolean(2)) {
            error = QStringLiteral("Invalid debtor's code");
        } else if (!period.contains(q.date(3))) {
            error = QStringLiteral("Date is not within range");
        } else if (ref.trimmed().isEmpty()) {
            error = numberName + QStringLiteral(" is blank");
        } else if (duplicated.contains(ref)) {
            // Every document that shares the number is reported, not just the later ones.
            error = QStringLiteral("Duplicate %1 %2 found").arg(numberName, ref);
        } else if (amt.isZero()) {
            error = QStringLiteral("Amount is zero");
        } else if (amt < Money()) {
            error = QStringLiteral("Amount is negative");
        } else {
            // Interest lines name no bill item.
            const bool checkItems = itemsChecked && !q.boolean(6);
            Money sum;
            bool any = false;
            // Once an error is found the loop goes on without testing, just to use up the
            // document's lines. The first fault is thereby kept, and a missing bill item is named
            // before a missing account on the same line.
            for (; lines.at(record); lines.next()) {
                if (!error.isEmpty())
                    continue;
                any = true;
                sum += lines.query().money(1);
                if (checkItems && lines.query().boolean(2)) {
                    error = QStringLiteral("Bill item code not valid");
                } else if (lines.query().boolean(3)) {
                    error = QStringLiteral("Account code not valid");
                }
            }
            // The total is compared only when no line failed, because the sum stops growing at the
            // first fault. For a header of 100.00 with lines of 60.00 and 30.00, the sum is 90.00
            // and the mismatch is reported.
            if (!any) {
                error = QStringLiteral("Details not found");
            } else if (error.isEmpty() && sum != amt) {
                error = QStringLiteral("Total of detail amounts does not match header total");
            }
        }
        writer.note(record, q.text(1), error);
        if (!error.isEmpty())
            ++count;
        progress.step();
    }
    writer.apply(header);
    addLine(step + QStringLiteral("%1 found").arg(countedNoun(count, QStringLiteral("error"))));
    return count > 0;
}

// Each document and client transaction against the rows its posting writes,
// one line per source that differs.
bool LedgerVerifier::verifyPostings() {
    // Pairs the wording of each kind with its table and its comparison. The lambdas capture
    // nothing, so they convert to the plain function pointer and the table can be static.
    struct Source {
        const char* words;
        const char* plural;
        const char* table;
        std::vector<LedgerDifference> (*differences)(Database&);
    };
    static const Source sources[] = {
        {"client transaction", "client transactions", "cltran",
         [](Database& db) { return clientTransactionLedgerDifferences(db); }},
        {"billing", "billing transactions", "bill",
         [](Database& db) { return documentLedgerDifferences(db, DocumentKind::Bill); }},
        {"receipt", "receipt transactions", "rct",
         [](Database& db) { return documentLedgerDifferences(db, DocumentKind::Receipt); }},
        {"credit note", "credit note transactions", "cn",
         [](Database& db) { return documentLedgerDifferences(db, DocumentKind::CreditNote); }},
        {"debit note", "debit note transactions", "dn",
         [](Database& db) { return documentLedgerDifferences(db, DocumentKind::DebitNote); }},
    };
    bool errors = false;
    for (const Source& s : sources) {
        const QString words = QLatin1String(s.words);
        const QString step = QStringLiteral("Checking %1 against their ledger entries...")
                                 .arg(QLatin1String(s.plural));
        feedback_.setStatus(step);
        const std::vector<LedgerDifference> found = s.differences(db_);
        addLine(step + foundText(static_cast<qint64>(found.size())));
        errors = errors || !found.empty();
        // Only the naming stops at the limit; the line above has already given the full count.
        for (size_t i = 0; i < found.size() && i < kNamedDifferences; ++i) {
            const LedgerDifference& d = found[i];
            // There is no number worth looking up here: the source is either gone or still waits
            // for one, so the record alone identifies it.
            if (!d.sourceKnown) {
                addLine(QStringLiteral("  %1 record %2, missing or unnumbered, has rows in %3")
                            .arg(words)
                            .arg(d.record)
                            .arg(ledgerNames(d.ledgers)));
                continue;
            }
            // One query per named source is affordable because the limit allows at most 50 of them
            // for each kind.
            const QString number =
                db_.scalar(QStringLiteral("SELECT ref FROM %1 WHERE record=:record")
                               .arg(QLatin1String(s.table)),
                           {{":record", d.record}})
                    .toString();
            addLine(QStringLiteral("  %1 %2 (record %3) differs from its posting in %4")
                        .arg(words, number)
                        .arg(d.record)
                        .arg(ledgerNames(d.ledgers)));
        }
        // With 63 differences, 50 are named and this line says "and 13 more"; with exactly 50 it
        // is left out.
        if (found.size() > kNamedDifferences)
            addLine(QStringLiteral("  and %1 more").arg(found.size() - kNamedDifferences));
    }
    return errors;
}
