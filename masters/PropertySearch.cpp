#include "masters/PropertySearch.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "masters/SavedSearches.h"

#include <sqlite3.h>
#include <vector>

namespace property_search {

namespace {

// The connection's private copy of the property table that a condition reads.
const QString kCopy = QStringLiteral("propsearch");

constexpr int kStepsPerCheck = 1000;
// Keeps string functions from building huge values out of small ones.
constexpr int kMaxValueBytes = 1'000'000;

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

bool allowedFunction(const char* name) {
    if (!name)
        return false;
    const QString lower = QString::fromUtf8(name).toLower();
    // The like and between of the help are carried out through these.
    return lower == QLatin1String("like") || lower == QLatin1String("glob") ||
           saved_searches::kConditionFunctions.contains(lower);
}

// Only the copy may be read, whatever a condition names or defines for itself
// (another table, another schema, a pragma or a table-valued function, its
// own WITH clause); recursion and every write are refused.
int authorize(void*, int action, const char* a, const char* b, const char* schema, const char*) {
    switch (action) {
        case SQLITE_SELECT:
            return SQLITE_OK;
        case SQLITE_READ:
            return qstrcmp(schema, "temp") == 0 && kCopy == QLatin1String(a) ? SQLITE_OK
                                                                             : SQLITE_DENY;
        case SQLITE_FUNCTION:
            return allowedFunction(b) ? SQLITE_OK : SQLITE_DENY;
        default:
            return SQLITE_DENY;
    }
}

// The authorizer, the value limit and the work limit, for as long as the
// condition is prepared and run.
class Sandbox {
  public:
    Sandbox(Database& db, const Limits& limits) : db_(db), limits_(limits) {
        sqlite3_set_authorizer(db_.handle(), authorize, nullptr);
        savedLength_ = sqlite3_limit(db_.handle(), SQLITE_LIMIT_LENGTH, kMaxValueBytes);
        db_.setProgressHandler([this] { return shouldStop(); }, kStepsPerCheck);
    }
    ~Sandbox() {
        sqlite3_finalize(stmt);
        db_.clearProgressHandler();
        sqlite3_limit(db_.handle(), SQLITE_LIMIT_LENGTH, savedLength_);
        sqlite3_set_authorizer(db_.handle(), nullptr, nullptr);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    Stop stopped() const { return stop_; }

    sqlite3_stmt* stmt = nullptr;

  private:
    bool shouldStop() {
        steps_ += kStepsPerCheck;
        if (steps_ > limits_.maxSteps)
            stop_ = Stop::TooMuchWork;
        else if (limits_.cancelled && limits_.cancelled())
            stop_ = Stop::Cancelled;
        return stop_ != Stop::None;
    }

    Database& db_;
    const Limits& limits_;
    int savedLength_ = 0;
    qint64 steps_ = 0;
    Stop stop_ = Stop::None;
};

// The condition goes on lines of its own, so a trailing "--" comment cannot
// swallow the closing parenthesis.
QByteArray searchStatement(const QString& condition) {
    return QStringLiteral("SELECT record FROM temp.%1 WHERE (\n%2\n)")
        .arg(kCopy, condition)
        .toUtf8();
}

Outcome refused(const QString& reason) {
    Outcome outcome;
    outcome.stop = Stop::Refused;
    outcome.reason = reason;
    return outcome;
}

Outcome findMatches(Database& db, const QString& condition, const Limits& limits,
                    std::vector<qint64>& matches) {
    sqlite3* handle = db.handle();
    Sandbox sandbox(db, limits);
    const QByteArray sql = searchStatement(condition);
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), static_cast<int>(sql.size()), &sandbox.stmt,
                           &tail) != SQLITE_OK) {
        return refused(QString::fromUtf8(sqlite3_errmsg(handle)));
    }
    if (!sandbox.stmt || !QByteArray(tail).trimmed().isEmpty())
        return refused(QStringLiteral("the condition must be one expression"));
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(sandbox.stmt)) == SQLITE_ROW)
        matches.push_back(sqlite3_column_int64(sandbox.stmt, 0));
    if (rc != SQLITE_DONE) {
        Outcome outcome = refused(QString::fromUtf8(sqlite3_errmsg(handle)));
        if (sandbox.stopped() != Stop::None)
            outcome.stop = sandbox.stopped();
        return outcome;
    }
    Outcome outcome;
    outcome.ok = true;
    return outcome;
}

int writeMarks(Database& db, const std::vector<qint64>& matches) {
    Transaction tx(db);
    db.execute(QStringLiteral("UPDATE property SET found=0 WHERE found"));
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
