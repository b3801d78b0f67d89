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

// What every entry of one rebuilt document shares.
struct RebuiltDocument {
    DocumentKind kind;
    qint64 record = 0;
    QDate date;
    QString ref;
    QString ref2;
    QString chqno;
    qint64 debtor = 0;
    qint64 client = -1;
    QString debtorName;
    qint64 control = kMissingControlAccount;

    void account(Database& db, qint64 acrecno, const QString& text, Money debit,
                 Money credit) const {
        postAccountsEntry(db, {.acrecno = acrecno,
                               .clrecno = client,
                               .ref = ref,
                               .date = date,
                               .ref2 = text,
                               .chqno = chqno,
                               .desc = debtorName,
                               .debit = debit,
                               .credit = credit,
                               .trantype = tranTypeCode(kind),
                               .tranrecno = record});
    }
    void debtorEntry(Database& db, const QString& text, Money amt) const {
        postDebtorEntry(db, {.arprecno = debtor,
                             .ref = ref,
                             .ref2 = text,
                             .chqno = chqno,
                             .date = date,
                             .amt = amt,
                             .trantype = tranTypeCode(kind),
                             .tranrecno = record});
    }
    void line(Database& db, qint64 acrecno, const QString& text, Money amt) const {
        switch (kind) {
            case DocumentKind::Bill:
                account(db, acrecno, ref2, Money(), amt);
                break;
            case DocumentKind::DebitNote:
                account(db, acrecno, text, Money(), amt);
                debtorEntry(db, text, amt);
                break;
            case DocumentKind::Receipt:
            case DocumentKind::CreditNote:
                account(db, acrecno, text, amt, Money());
                debtorEntry(db, text, -amt);
                break;
        }
    }
    void total(Database& db, Money sum) const {
        if (kind == DocumentKind::Bill)
            debtorEntry(db, ref2, sum);
        if (settlesBills(kind)) {
            account(db, control, ref2, Money(), sum);
        } else {
            account(db, control, ref2, sum, Money());
        }
    }
};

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
    const qint64 control = clientsControlAccount(db_, kMissingControlAccount);
    ProgressCounter progress(
        feedback_, db_.scalar(QStringLiteral("SELECT count(*) FROM cltran")).toLongLong());
    Query q = db_.query(
        QStringLiteral("SELECT t.record, t.date, t.ref, t.ref2, t.chqno, t.clrecno, t.\"desc\", "
                       "t.acrecno, t.debit, t.credit, c.name FROM cltran t "
                       "LEFT JOIN client c ON c.record=t.clrecno ORDER BY t.record"));
    while (q.next()) {
        const Money debit = q.money(8), credit = q.money(9);
        AccountsEntry own{.acrecno = q.integer(7),
                          .clrecno = q.integer(5),
                          .ref = q.text(2),
                          .date = q.date(1),
                          .ref2 = q.text(3),
                          .chqno = q.text(4),
                          .desc = q.text(10),
                          .debit = debit,
                          .credit = credit,
                          .trantype = QStringLiteral("CL"),
                          .tranrecno = q.integer(0)};
        postClientEntry(db_, {.clrecno = own.clrecno,
                              .ref = own.ref,
                              .ref2 = own.ref2,
                              .date = own.date,
                              .chqno = own.chqno,
                              .desc = q.text(6),
                              .debit = credit,
                              .credit = debit,
                              .trantype = own.trantype,
                              .tranrecno = own.tranrecno});
        postAccountsEntry(db_, own);
        own.acrecno = control;
        own.debit = credit > Money() ? credit : Money();
        own.credit = debit > Money() ? debit : Money();
        postAccountsEntry(db_, own);
        progress.step();
    }
}

// Documents and their lines are read as two streams in record order and
// merged, so neither is held whole. The total is the sum of the lines, not
// the stored header amount.
void LedgerCheck::rebuildDocuments(int k) {
    const DocumentKind kind = kDocumentKinds[k];
    const DocumentTables& t = documentTables(kind);
    const QString header = QLatin1String(t.header);
    const QString numbered = QStringLiteral(" WHERE coalesce(d.ref,'')<>'?'");
    ProgressCounter progress(
        feedback_, db_.scalar(QStringLiteral("SELECT count(*) FROM %1 d").arg(header) + numbered)
                       .toLongLong());
    const qint64 control = debtorsControlAccount(db_, kMissingControlAccount);
    Query docs =
        db_.query(QStringLiteral("SELECT d.record, d.date, d.ref, d.ref2, d.chqno, d.arprecno, "
                                 "coalesce(a.clrecno, -1), a.name FROM %1 d "
                                 "LEFT JOIN ardata a ON a.record=d.arprecno")
                      .arg(header) +
                  numbered + QStringLiteral(" ORDER BY d.record"));
    Query lines = db_.query(
        QStringLiteral("SELECT l.tranrecno, l.%3, l.amt, l.acrecno FROM %2 l "
                       "JOIN %1 d ON d.record=l.tranrecno")
            .arg(header, QLatin1String(t.lines),
                 settlesBills(kind) ? QStringLiteral("ref") : QStringLiteral("\"desc\"")) +
        numbered + QStringLiteral(" ORDER BY l.tranrecno, l.record"));
    bool haveLine = lines.next();
    while (docs.next()) {
        const RebuiltDocument d{.kind = kind,
                                .record = docs.integer(0),
                                .date = docs.date(1),
                                .ref = docs.text(2),
                                .ref2 = docs.text(3),
                                .chqno = docs.text(4),
                                .debtor = docs.integer(5),
                                .client = docs.integer(6),
                                .debtorName = docs.text(7),
                                .control = control};
        while (haveLine && lines.integer(0) < d.record)
            haveLine = lines.next();
        Money sum;
        for (; haveLine && lines.integer(0) == d.record; haveLine = lines.next()) {
            d.line(db_, lines.integer(3), lines.text(1), lines.money(2));
            sum += lines.money(2);
        }
        d.total(db_, sum);
        progress.step();
    }
}
