#include "processes/LedgerCheck.h"

#include "data/Database.h"
#include "data/LedgerEntries.h"
#include "processes/RunTransaction.h"

namespace {

constexpr DocumentKind kDocumentKinds[] = {DocumentKind::Bill, DocumentKind::Receipt,
                                           DocumentKind::CreditNote, DocumentKind::DebitNote};

const char* const kPostingLines[] = {
    "Posting billing transactions...", "Posting receipt transactions...",
    "Posting credit note transactions...", "Posting debit note transactions..."};

bool settlesBills(DocumentKind kind) {
    return kind == DocumentKind::Receipt || kind == DocumentKind::CreditNote;
}

// The rebuild posts whole tables with one statement per ledger and kind: the
// entries come out in the order posting the documents one by one writes
// them (each document's lines, then its total), with the same values,
// optional texts stored as NULL when empty.
const QString kDocumentFrom = QStringLiteral(
    " FROM %1 d LEFT JOIN ardata a ON a.record=d.arprecno WHERE coalesce(d.ref,'')<>'?'");
const QString kLineFrom = QStringLiteral(
    " FROM %1 d JOIN %2 l ON l.tranrecno=d.record LEFT JOIN ardata a ON a.record=d.arprecno "
    "WHERE coalesce(d.ref,'')<>'?'");
const QString kDocumentTotal =
    QStringLiteral("(SELECT coalesce(sum(l.amt), 0) FROM %1 l WHERE l.tranrecno=d.record)");

struct EntryPart {
    QString from;
    int part = 0;  // within a document: 0 for the lines in record order, 1 for the total
    QString seq;
    QString account;
    QString ref2;
    QString amount;  // as stored: positive for an ordinary line or total
};

EntryPart lineEntries(DocumentKind kind) {
    const DocumentTables& t = documentTables(kind);
    QString ref2 = QStringLiteral("nullif(d.ref2,'')");
    if (kind != DocumentKind::Bill) {
        ref2 = settlesBills(kind) ? QStringLiteral("nullif(l.ref,'')")
                                  : QStringLiteral("nullif(l.\"desc\",'')");
    }
    return {kLineFrom.arg(QLatin1String(t.header), QLatin1String(t.lines)),
            0,
            QStringLiteral("l.record"),
            QStringLiteral("coalesce(l.acrecno,0)"),
            ref2,
            QStringLiteral("coalesce(l.amt,0)")};
}

EntryPart totalEntries(DocumentKind kind) {
    const DocumentTables& t = documentTables(kind);
    return {kDocumentFrom.arg(QLatin1String(t.header)),
            1,
            QStringLiteral("0"),
            QStringLiteral(":control"),
            QStringLiteral("nullif(d.ref2,'')"),
            kDocumentTotal.arg(QLatin1String(t.lines))};
}

// A line is on its account's side: credited for charges, debited for
// settlements; the control account takes the other side of the total.
QString accountsEntries(const EntryPart& p, bool debit) {
    return QStringLiteral(
               "SELECT d.record AS rec, %1 AS part, %2 AS seq, %3 AS acrecno, "
               "coalesce(a.clrecno,-1) AS clrecno, coalesce(d.ref,'') AS ref, d.date AS date, "
               "%4 AS ref2, nullif(d.chqno,'') AS chqno, nullif(a.name,'') AS name, %5 AS debit, "
               "%6 AS credit")
               .arg(QString::number(p.part), p.seq, p.account, p.ref2,
                    debit ? p.amount : QStringLiteral("0"),
                    debit ? QStringLiteral("0") : p.amount) +
           p.from;
}

QString debtorEntries(const EntryPart& p, bool negative) {
    return QStringLiteral(
               "SELECT d.record AS rec, %1 AS part, %2 AS seq, coalesce(d.arprecno,0) AS arprecno, "
               "coalesce(d.ref,'') AS ref, %3 AS ref2, nullif(d.chqno,'') AS chqno, d.date AS "
               "date, %4 AS amt")
               .arg(QString::number(p.part), p.seq, p.ref2,
                    negative ? QStringLiteral("-") + p.amount : p.amount) +
           p.from;
}

// Bills post their total to the debtor, the other kinds each line.
void postDocuments(Database& db, DocumentKind kind, qint64 control) {
    const QString type = tranTypeCode(kind);
    const bool settles = settlesBills(kind);
    db.execute(QStringLiteral("INSERT INTO acledger (acrecno, clrecno, ref, date, ref2, chqno, "
                              "\"desc\", debit, credit, trantype, tranrecno) SELECT acrecno, "
                              "clrecno, ref, date, ref2, chqno, name, debit, credit, :type, rec "
                              "FROM (") +
                   accountsEntries(lineEntries(kind), settles) + QStringLiteral(" UNION ALL ") +
                   accountsEntries(totalEntries(kind), !settles) +
                   QStringLiteral(") ORDER BY rec, part, seq"),
               {{":type", type}, {":control", control}});
    db.execute(
        QStringLiteral("INSERT INTO arledger (arprecno, ref, ref2, chqno, date, amt, "
                       "trantype, tranrecno) SELECT arprecno, ref, ref2, chqno, date, amt, "
                       ":type, rec FROM (") +
            debtorEntries(kind == DocumentKind::Bill ? totalEntries(kind) : lineEntries(kind),
                          settles) +
            QStringLiteral(") ORDER BY rec, part, seq"),
        {{":type", type}});
}

// The clients' ledger keeps the client's side, the mirror of the account's;
// the clients' control account takes the other side of each transaction.
void postClientTransactions(Database& db, qint64 control) {
    const QString from = QStringLiteral(" FROM cltran t LEFT JOIN client c ON c.record=t.clrecno");
    db.execute(
        QStringLiteral("INSERT INTO cledger (clrecno, ref, ref2, date, chqno, \"desc\", "
                       "debit, credit, trantype, tranrecno) SELECT coalesce(t.clrecno,0), "
                       "coalesce(t.ref,''), nullif(t.ref2,''), t.date, nullif(t.chqno,''), "
                       "nullif(t.\"desc\",''), coalesce(t.credit,0), coalesce(t.debit,0), "
                       "'CL', t.record FROM cltran t ORDER BY t.record"));
    const QString entry = QStringLiteral(
        "SELECT t.record AS rec, %1 AS part, %2 AS acrecno, coalesce(t.clrecno,0) AS clrecno, "
        "coalesce(t.ref,'') AS ref, t.date AS date, nullif(t.ref2,'') AS ref2, "
        "nullif(t.chqno,'') AS chqno, nullif(c.name,'') AS name, %3 AS debit, %4 AS credit");
    db.execute(
        QStringLiteral("INSERT INTO acledger (acrecno, clrecno, ref, date, ref2, chqno, \"desc\", "
                       "debit, credit, trantype, tranrecno) SELECT acrecno, clrecno, ref, date, "
                       "ref2, chqno, name, debit, credit, 'CL', rec FROM (") +
            entry.arg(QStringLiteral("0"), QStringLiteral("coalesce(t.acrecno,0)"),
                      QStringLiteral("coalesce(t.debit,0)"),
                      QStringLiteral("coalesce(t.credit,0)")) +
            from + QStringLiteral(" UNION ALL ") +
            entry.arg(QStringLiteral("1"), QStringLiteral(":control"),
                      QStringLiteral("max(coalesce(t.credit,0),0)"),
                      QStringLiteral("max(coalesce(t.debit,0),0)")) +
            from + QStringLiteral(") ORDER BY rec, part"),
        {{":control", control}});
}

}  // namespace

QString ledgerCheckName(const LedgerCheckOptions& options) {
    if (options.rebuild && options.verify)
        return QStringLiteral("Rebuild and verification");
    if (options.rebuild)
        return QStringLiteral("Rebuild");
    if (options.verify)
        return QStringLiteral("Verification");
    return {};
}

LedgerCheck::LedgerCheck(Database& db, RunFeedback feedback,
                         std::function<void(const QString&)> lineDone)
    : db_(db), feedback_(std::move(feedback)), lineDone_(std::move(lineDone)) {}

void LedgerCheck::addLine(const QString& line) {
    result_.lines << line;
    if (lineDone_)
        lineDone_(line);
}

LedgerCheckResult LedgerCheck::run(const LedgerCheckOptions& options) {
    const QString name = ledgerCheckName(options);
    if (name.isEmpty())
        throw DbError(QStringLiteral("Choose rebuild, verify or both"));
    result_ = {};
    RunStep step(QStringLiteral("Verify/Rebuild Ledgers"));
    feedback_.setPercent(0);
    const bool errors = runAsOneTransaction(db_, step, [&] {
        addLine(QStringLiteral("Preparing data...Done"));
        addLine(QString());
        if (options.rebuild) {
            step.enter(QStringLiteral("Rebuilding the ledgers"));
            rebuild();
        }
        bool found = false;
        if (options.verify) {
            step.enter(QStringLiteral("Verifying the ledgers"));
            found = verify();
        }
        return found;
    });
    result_.errorsFound = errors;
    QString closing = name + QStringLiteral(" process completed. ");
    if (options.verify)
        closing +=
            errors ? QStringLiteral("ERRORS encountered.") : QStringLiteral("No problems found.");
    addLine(closing);
    result_.message = name + QStringLiteral(" process completed");
    feedback_.setPercent(100);
    feedback_.setStatus(QStringLiteral("Completed"));
    return result_;
}

void LedgerCheck::rebuild() {
    const struct {
        const char* line;
        const char* sql;
    } removals[] = {
        {"Removing posted data from client ledger...",
         "DELETE FROM cledger WHERE trantype<>'CLOB'"},
        {"Removing posted data from debtors' ledger...",
         "DELETE FROM arledger WHERE trantype<>'DROB'"},
        {"Removing posted data from accounts ledger...",
         "DELETE FROM acledger WHERE trantype<>'CLOB' AND trantype<>'DROB'"},
    };
    for (const auto& r : removals) {
        feedback_.setStatus(QString::fromLatin1(r.line));
        db_.execute(QString::fromLatin1(r.sql));
        addLine(QString::fromLatin1(r.line) + QStringLiteral("Done!"));
    }
    feedback_.setStatus(QStringLiteral("Posting client transactions..."));
    rebuildClientTransactions();
    addLine(QStringLiteral("Posting client transactions...Done!"));
    for (int k = 0; k < 4; ++k) {
        feedback_.setStatus(QString::fromLatin1(kPostingLines[k]));
        rebuildDocuments(k);
        addLine(QString::fromLatin1(kPostingLines[k]) + QStringLiteral("Done!"));
    }
    addLine(QString());
}

// Every client transaction, numbered or not, with the client's name on its
// accounts-ledger entries.
void LedgerCheck::rebuildClientTransactions() {
    postClientTransactions(db_, clientsControlAccount(db_, kMissingControlAccount));
}

// The total of a document is the sum of its lines, not the stored header amount.
void LedgerCheck::rebuildDocuments(int k) {
    postDocuments(db_, kDocumentKinds[k], debtorsControlAccount(db_, kMissingControlAccount));
    feedback_.setPercent((k + 1) * 100 / 4);
}
