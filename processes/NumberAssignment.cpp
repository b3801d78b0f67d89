/*
 * Numbers the waiting bills or debit notes of one kind and posts each one as it gets its number.
 * The run works inside a single transaction: it reads all waiting documents into memory, draws a
 * batch of numbers for those that have lines, then walks the list once and hands the numbers out
 * in order. If anything fails, nothing of the run stays, and the step entered last names the
 * document in the error. The closing message is built from the counts only after the transaction
 * has succeeded.
 */
#include "processes/NumberAssignment.h"

#include "data/Database.h"
#include "data/LedgerLayout.h"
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

struct WaitingDocument {
    LedgerDocument header;
    std::vector<LedgerLine> lines;
};

// The documents waiting for a number in the order they were added, with their
// lines, read whole before the first is numbered: numbering changes the rows
// a reader still open would step through.
std::vector<WaitingDocument> waitingDocuments(Database& db, DocumentKind kind) {
    std::vector<WaitingDocument> waiting;
    DocumentReader reader(db, kind, DocumentReader::Which::Waiting);
    // One buffer serves the whole loop: its content is moved into the list, so the loop relies on
    // next() filling both header and lines afresh.
    WaitingDocument d;
    while (reader.next(d.header, d.lines))
        waiting.push_back(std::move(d));
    return waiting;
}

}  // namespace

QString assignmentNoun(DocumentKind kind) {
    return kind == DocumentKind::Bill ? QStringLiteral("Bill") : QStringLiteral("Debit Note");
}

NumberAssignment::NumberAssignment(Database& db, RunFeedback feedback)
    : db_(db), feedback_(std::move(feedback)) {}

AssignmentResult NumberAssignment::run(DocumentKind kind) {
    // This has to come first, because both noun helpers call everything that is not a bill a debit
    // note.
    if (kind != DocumentKind::Bill && kind != DocumentKind::DebitNote)
        throw Refusal(QStringLiteral("Only bills and debit notes are assigned numbers by a run"));
    const DocumentTables& t = documentTables(kind);
    const QString header = QString::fromLatin1(t.header);
    RunStep step(QStringLiteral("Assign %1 Numbers").arg(assignmentNoun(kind)));
    feedback_.setStatus(QStringLiteral("Preparing..."));
    AssignmentResult result = runAsOneTransaction(db_, step, [&] {
        AssignmentResult r;
        std::vector<WaitingDocument> waiting = waitingDocuments(db_, kind);
        // This test must stay the same as the one in the loop below, or the iterator would run
        // past the numbers drawn or leave some unused. With three documents waiting and one of
        // them empty, two numbers are drawn.
        const auto numbered =
            std::count_if(waiting.begin(), waiting.end(),
                          [](const WaitingDocument& document) { return !document.lines.empty(); });
        const std::vector<QString> numbers =
            nextDocumentNumbers(db_, kind, static_cast<int>(numbered));
        auto number = numbers.begin();
        ProgressCounter progress(feedback_, static_cast<qint64>(waiting.size()));
        feedback_.setStatus(QStringLiteral("Assigning %1 Numbers...").arg(assignmentNoun(kind)));
        for (WaitingDocument& document : waiting) {
            step.enter(QStringLiteral("Assigning a number to %1 %2")
                           .arg(header)
                           .arg(document.header.record));
            // Skipped documents count as progress too, since the total is the whole waiting list.
            progress.step();
            // A document without lines would post a debt with nothing behind it
            // in the accounts; it keeps "?" so the operator can complete it.
            if (document.lines.empty()) {
                ++r.skipped;
                continue;
            }
            postRunDocumentOnNumbering(db_, std::move(document.header), document.lines, *number++);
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
