/*
 * Runs an operator's condition through the sandboxed select and records the matches in the
 * property table's `found` column. run first collects the matching record numbers and then
 * rewrites the marks, so the condition itself never runs inside the writing transaction. The
 * outcome carries either the number of marked rows or the reason the search stopped.
 */
#include "masters/PropertySearch.h"

#include "data/Database.h"
#include "data/SandboxedSelect.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "masters/SavedSearches.h"

#include <vector>

namespace property_search {

namespace {

// Compares exactly, so the function name must arrive in lower case.
bool allowedFunction(const QString& lower) {
    // The like and between of the help are carried out through these.
    return lower == QLatin1String("like") || lower == QLatin1String("glob") ||
           saved_searches::kConditionFunctions.contains(lower);
}

// `matches` is filled even when the result is not ok; the caller has to discard it then.
Outcome findMatches(Database& db, const QString& condition, const Limits& limits,
                    std::vector<qint64>& matches) {
    sandboxed_select::Guard guard;
    guard.table = findTable(QStringLiteral("property"));
    guard.name = sandboxed_select::kPropertiesName;
    guard.allowedFunction = allowedFunction;
    guard.maxSteps = limits.maxSteps;
    guard.cancelled = limits.cancelled;
    sandboxed_select::Result result = sandboxed_select::run(db, condition, guard);
    Outcome outcome;
    outcome.ok = result.ok;
    outcome.stop = result.stop;
    outcome.reason = result.reason;
    matches = std::move(result.records);
    return outcome;
}

int writeMarks(Database& db, const std::vector<qint64>& matches) {
    Transaction tx(db);
    // Old marks go first, in the same transaction as the new ones, so no reader sees a mixture of
    // two searches. The WHERE keeps unmarked rows from being rewritten.
    db.execute(QStringLiteral("UPDATE property SET found=0 WHERE found<>0"));
    int marked = 0;
    for (qint64 record : matches) {
        // Adds up the rows really changed. A property deleted after the matches were worked out
        // adds 0, so the total can be lower than the number of matches.
        marked += db.execute(QStringLiteral("UPDATE property SET found=1 WHERE record=:record"),
                             {{":record", record}});
    }
    tx.commit();
    return marked;
}

}  // namespace

// Noun and verb change together, and 0 takes the plural: "0 properties found that match your
// criteria".
QString foundMessage(int found) {
    return QString::number(found) + QStringLiteral(" propert") +
           (found == 1 ? QStringLiteral("y") : QStringLiteral("ies")) +
           QStringLiteral(" found that match") + (found == 1 ? QStringLiteral("es") : QString()) +
           QStringLiteral(" your criteria");
}

QString Outcome::message() const {
    if (ok)
        return foundMessage(found);
    switch (stop) {
        case Stop::TooMuchWork:
            return kTooMuchWork;
        case Stop::Cancelled:
            return kCancelled;
        // A condition that could not be run ends here; the details are in `reason`, which this
        // text does not show.
        default:
            return kSearchFailed;
    }
}

Outcome run(Database& db, const QString& condition, const Limits& limits) {
    std::vector<qint64> matches;
    Outcome outcome = findMatches(db, condition, limits, matches);
    if (!outcome.ok)
        matches.clear();
    // Also called after a failed search, with an empty list, because this is what clears the marks
    // of the search before.
    const int marked = writeMarks(db, matches);
    if (outcome.ok)
        outcome.found = marked;
    return outcome;
}

}  // namespace property_search
