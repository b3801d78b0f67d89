#include "masters/PropertySearch.h"

#include "data/Database.h"
#include "data/SandboxedSelect.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "masters/SavedSearches.h"

#include <vector>

namespace property_search {

namespace {

// The connection's private copy of the property table that a condition reads.
const QString kCopy = QStringLiteral("propsearch");

// Amounts are kept in cents; the operator writes them as decimals. The copy
// lives in the connection's temporary database, so reading it locks nothing
// that another workstation needs.
void copyProperties(Database& db) {
    QStringList columns;
    for (const ColumnDef& c : findTable(QStringLiteral("property"))->columns) {
        const QString name = schema_sql::quoted(c.name);
        columns << (c.type == ColumnType::Decimal2 ? name + QStringLiteral("/100.0 AS ") + name
                                                   : name);
    }
    db.execute(QStringLiteral("DROP TABLE IF EXISTS temp.%1; CREATE TEMP TABLE %1 AS SELECT %2 "
                              "FROM main.property")
                   .arg(kCopy, columns.join(", ")));
}

void dropCopy(Database& db) {
    db.execute(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(kCopy));
}

bool allowedFunction(const QString& lower) {
    // The like and between of the help are carried out through these.
    return lower == QLatin1String("like") || lower == QLatin1String("glob") ||
           saved_searches::kConditionFunctions.contains(lower);
}

// The condition goes on lines of its own, so a trailing "--" comment cannot
// swallow the closing parenthesis.
QString searchStatement(const QString& condition) {
    return QStringLiteral("SELECT record FROM temp.%1 WHERE (\n%2\n)").arg(kCopy, condition);
}

Outcome findMatches(Database& db, const QString& condition, const Limits& limits,
                    std::vector<qint64>& matches) {
    sandboxed_select::Guard guard;
    guard.table = kCopy;
    guard.allowedFunction = allowedFunction;
    guard.maxSteps = limits.maxSteps;
    guard.cancelled = limits.cancelled;
    sandboxed_select::Result result = sandboxed_select::run(db, searchStatement(condition), guard);
    Outcome outcome;
    outcome.ok = result.ok;
    outcome.stop = result.stop;
    outcome.reason = result.reason;
    matches = std::move(result.firstColumn);
    return outcome;
}

int writeMarks(Database& db, const std::vector<qint64>& matches) {
    Transaction tx(db);
    db.execute(QStringLiteral("UPDATE property SET found=0 WHERE found<>0"));
    int marked = 0;
    for (qint64 record : matches) {
        marked += db.execute(QStringLiteral("UPDATE property SET found=1 WHERE record=:record"),
                             {{":record", record}});
    }
    tx.commit();
    return marked;
}

}  // namespace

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
        default:
            return kSearchFailed;
    }
}

Outcome run(Database& db, const QString& condition, const Limits& limits) {
    std::vector<qint64> matches;
    copyProperties(db);
    Outcome outcome = findMatches(db, condition, limits, matches);
    dropCopy(db);
    if (!outcome.ok)
        matches.clear();
    const int marked = writeMarks(db, matches);
    if (outcome.ok)
        outcome.found = marked;
    return outcome;
}

}  // namespace property_search
