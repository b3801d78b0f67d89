/*
 * Rebuilds the ledgers from the stored transactions and documents, verifies them, or does both in
 * that order within one transaction. A rebuild deletes the posted rows, then reads client
 * transactions and the four document kinds back and posts them through one shared batch. Progress
 * lines from either part pass through addLine(), which collects them in result_ and hands them to
 * the caller's callback as they arrive.
 */
#include "processes/LedgerCheck.h"

#include "data/Database.h"
#include "data/LedgerBatch.h"
#include "data/LedgerLayout.h"
#include "data/Refusal.h"
#include "processes/LedgerVerify.h"
#include "processes/RunTransaction.h"

#include <utility>
#include <vector>

namespace {

// The index k in rebuild() and rebuildDocuments() selects from this table and from kPostingLines,
// so both must keep the same order and length.
constexpr DocumentKind kDocumentKinds[] = {DocumentKind::Bill, DocumentKind::Receipt,
                                           DocumentKind::CreditNote, DocumentKind::DebitNote};

const char* const kPostingLines[] = {
    "Posting billing transactions...", "Posting receipt transactions...",
    "Posting credit note transactions...", "Posting debit note transactions..."};

}  // namespace

// An empty name means neither action was chosen, which run() uses as its test for refusal.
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
        throw Refusal(QStringLiteral("Choose rebuild, verify or both"));
    // The result is a member, so without this reset the lines of an earlier run would lead this
    // one's.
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
            // Running after the rebuild, in the same transaction, the verifier checks the ledgers
            // as just reposted.
            found = LedgerVerifier(db_, feedback_, [this](const QString& line) {
                        addLine(line);
                    }).run();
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
    // The old rows must be gone before posting starts, or each transaction would stand in the
    // ledgers twice. CLOB and DROB rows are left in place.
    for (const auto& r : removals) {
        feedback_.setStatus(QString::fromLatin1(r.line));
        db_.execute(QString::fromLatin1(r.sql));
        addLine(QString::fromLatin1(r.line) + QStringLiteral("Done!"));
    }
    // Shared by the posting steps below; each flushes it before returning, so no entries are still
    // waiting when verification starts.
    LedgerBatch batch(db_);
    feedback_.setStatus(QStringLiteral("Posting client transactions..."));
    rebuildClientTransactions(batch);
    addLine(QStringLiteral("Posting client transactions...Done!"));
    for (int k = 0; k < 4; ++k) {
        feedback_.setStatus(QString::fromLatin1(kPostingLines[k]));
        rebuildDocuments(k, batch);
        addLine(QString::fromLatin1(kPostingLines[k]) + QStringLiteral("Done!"));
    }
    addLine(QString());
}

// Every client transaction, numbered or not, posted as its form posts it.
void LedgerCheck::rebuildClientTransactions(LedgerBatch& batch) {
    // Looked up once before the loop, since the same control account serves each transaction.
    const qint64 control = clientsControlAccount(db_, kMissingControlAccount);
    ClientTransactionReader reader(db_);
    AccountsEntry transaction;
    while (reader.next(transaction))
        batch.add(clientTransactionEntries(transaction, control));
    batch.flush();
}

// Each numbered document is posted again as its form or its assignment posted
// it, and its stored amount becomes the total of its counted lines once more.
void LedgerCheck::rebuildDocuments(int k, LedgerBatch& batch) {
    // Differing totals are collected here and written after the reader has gone out of scope, so
    // no header is changed while documents are still being read.
    std::vector<std::pair<qint64, Money>> totals;
    {
        DocumentReader reader(db_, kDocumentKinds[k], DocumentReader::Which::Numbered);
        LedgerDocument document;
        std::vector<LedgerLine> lines;
        while (reader.next(document, lines)) {
            const DocumentEntries entries = documentEntries(document, lines);
            batch.add(entries);
            // A stored 150.00 against a posted total of 140.00 is listed and later becomes 140.00;
            // a document that already agrees costs no update.
            if (entries.total != document.storedAmount)
                totals.emplace_back(document.record, entries.total);
        }
    }
    batch.flush();
    const QString update = QStringLiteral("UPDATE %1 SET amt=:amt WHERE record=:record")
                               .arg(QLatin1String(documentTables(kDocumentKinds[k]).header));
    for (const auto& [record, total] : totals)
        db_.execute(update, {{":amt", QVariant::fromValue(total)}, {":record", record}});
    // With k from 0 to 3 this reports 25, 50, 75 and 100.
    feedback_.setPercent((k + 1) * 100 / 4);
}
