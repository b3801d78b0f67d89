#include "processes/NumberAssignment.h"

#include "data/Database.h"
#include "data/LedgerPosting.h"
#include "processes/RunTransaction.h"

namespace {

QString lowerNoun(DocumentKind kind) {
    return kind == DocumentKind::Bill ? QStringLiteral("bill") : QStringLiteral("debit note");
}

}  // namespace

QString assignmentNoun(DocumentKind kind) {
    return kind == DocumentKind::Bill ? QStringLiteral("Bill") : QStringLiteral("Debit Note");
}

NumberAssignment::NumberAssignment(Database& db, RunFeedback feedback)
    : db_(db), feedback_(std::move(feedback)) {}

AssignmentResult NumberAssignment::run(DocumentKind kind) {
    if (kind != DocumentKind::Bill && kind != DocumentKind::DebitNote)
        throw DbError(QStringLiteral("Only bills and debit notes are assigned numbers by a run"));
    const DocumentTables& t = documentTables(kind);
    const QString header = QString::fromLatin1(t.header);
    RunStep step(QStringLiteral("Assign %1 Numbers").arg(assignmentNoun(kind)));
    feedback_.setStatus(QStringLiteral("Preparing..."));
    const QString next =
        QStringLiteral(
            "SELECT record FROM %1 WHERE ref='?' AND record>:last ORDER BY record LIMIT 1")
            .arg(header);
    const QString lineCount = QStringLiteral("SELECT count(*) FROM %1 WHERE tranrecno=:record")
                                  .arg(QLatin1String(t.lines));
    AssignmentResult result = runAsOneTransaction(db_, step, [&] {
        AssignmentResult r;
        ProgressCounter progress(
            feedback_,
            db_.scalar(QStringLiteral("SELECT count(record) FROM %1 WHERE ref='?'").arg(header))
                .toLongLong());
        feedback_.setStatus(QStringLiteral("Assigning %1 Numbers...").arg(assignmentNoun(kind)));
        qint64 last = 0;
        for (QVariant record = db_.scalar(next, {{":last", last}}); record.isValid();
             record = db_.scalar(next, {{":last", last}})) {
            last = record.toLongLong();
            step.enter(QStringLiteral("Assigning a number to %1 %2").arg(header).arg(last));
            progress.step();
            // A document without lines would post a debt with nothing behind it
            // in the accounts; it keeps "?" so the operator can complete it.
            if (db_.scalar(lineCount, {{":record", last}}).toLongLong() == 0) {
                ++r.skipped;
                continue;
            }
            postRunDocumentOnNumbering(db_, kind, last);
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
