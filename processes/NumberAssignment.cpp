#include "processes/NumberAssignment.h"

#include "data/Database.h"
#include "data/LedgerPosting.h"
#include "data/Numbering.h"
#include "data/Refusal.h"
#include "processes/RunTransaction.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

QString lowerNoun(DocumentKind kind) {
    return kind == DocumentKind::Bill ? QStringLiteral("bill") : QStringLiteral("debit note");
}

// The documents waiting for a number in the order they were added, each with
// its number of lines, read once before the first is numbered.
std::vector<std::pair<qint64, qint64>> waitingDocuments(Database& db, const DocumentTables& t) {
    std::vector<std::pair<qint64, qint64>> waiting;
    Query q = db.query(QStringLiteral("SELECT d.record, (SELECT count(*) FROM %2 l WHERE "
                                      "l.tranrecno=d.record) FROM %1 d WHERE d.ref='?' "
                                      "ORDER BY d.record")
                           .arg(QLatin1String(t.header), QLatin1String(t.lines)));
    while (q.next())
        waiting.emplace_back(q.integer(0), q.integer(1));
    return waiting;
}

}  // namespace

QString assignmentNoun(DocumentKind kind) {
    return kind == DocumentKind::Bill ? QStringLiteral("Bill") : QStringLiteral("Debit Note");
}

NumberAssignment::NumberAssignment(Database& db, RunFeedback feedback)
    : db_(db), feedback_(std::move(feedback)) {}

AssignmentResult NumberAssignment::run(DocumentKind kind) {
    if (kind != DocumentKind::Bill && kind != DocumentKind::DebitNote)
        throw Refusal(QStringLiteral("Only bills and debit notes are assigned numbers by a run"));
    const DocumentTables& t = documentTables(kind);
    const QString header = QString::fromLatin1(t.header);
    RunStep step(QStringLiteral("Assign %1 Numbers").arg(assignmentNoun(kind)));
    feedback_.setStatus(QStringLiteral("Preparing..."));
    AssignmentResult result = runAsOneTransaction(db_, step, [&] {
        AssignmentResult r;
        const std::vector<std::pair<qint64, qint64>> waiting = waitingDocuments(db_, t);
        const auto numbered =
            std::count_if(waiting.begin(), waiting.end(),
                          [](const auto& document) { return document.second > 0; });
        const std::vector<QString> numbers =
            nextDocumentNumbers(db_, kind, static_cast<int>(numbered));
        auto number = numbers.begin();
        ProgressCounter progress(feedback_, static_cast<qint64>(waiting.size()));
        feedback_.setStatus(QStringLiteral("Assigning %1 Numbers...").arg(assignmentNoun(kind)));
        for (const auto& [record, lines] : waiting) {
            step.enter(QStringLiteral("Assigning a number to %1 %2").arg(header).arg(record));
            progress.step();
            // A document without lines would post a debt with nothing behind it
            // in the accounts; it keeps "?" so the operator can complete it.
            if (lines == 0) {
                ++r.skipped;
                continue;
            }
            postRunDocumentOnNumbering(db_, kind, record, *number++);
            ++r.assigned;
        }
        return r;
    });
    result.message = QStringLiteral("Processing completed. %1 assigned.")
                         .arg(countedNoun(result.assigned, lowerNoun(kind)));
    if (result.skipped > 0)
        result.message += QStringLiteral(" %1 without lines skipped.")
                              .arg(countedNoun(result.skipped, lowerNoun(kind)));
    feedback_.setPercent(100);
    feedback_.setStatus(QStringLiteral("Completed"));
    return result;
}
