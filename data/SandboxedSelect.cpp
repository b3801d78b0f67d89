#include "data/SandboxedSelect.h"

#include "data/DbError.h"
#include "data/SandboxedServerSelect.h"
#include "data/Schema.h"
#include "data/SqliteDatabase.h"

#include <sqlite3.h>

namespace sandboxed_select {

namespace {

constexpr int kStepsPerCheck = 1000;
// Keeps string functions from building huge values out of small ones.
constexpr int kMaxValueBytes = 1'000'000;

struct Authority {
    const Guard& guard;
    QByteArray table;
};

// Only the one table may be read, whatever the statement names or defines for
// itself (another table, another schema, a pragma or a table-valued function,
// its own WITH clause); recursion and every write are refused.
int authorize(void* data, int action, const char* a, const char* b, const char* schema,
              const char*) {
    const auto* authority = static_cast<const Authority*>(data);
    switch (action) {
        case SQLITE_SELECT:
            return SQLITE_OK;
        case SQLITE_READ:
            return qstrcmp(schema, "temp") == 0 && authority->table == a ? SQLITE_OK : SQLITE_DENY;
        case SQLITE_FUNCTION:
            return b && authority->guard.allowedFunction(QString::fromUtf8(b).toLower())
                       ? SQLITE_OK
                       : SQLITE_DENY;
        default:
            return SQLITE_DENY;
    }
}

// The authorizer, the value limit and the work limit, for as long as the
// statement is prepared and run.
class Sandbox {
  public:
    Sandbox(SqliteDatabase& db, const Guard& guard)
        : db_(db), authority_{guard, guard.name.toUtf8()} {
        sqlite3_set_authorizer(db_.handle(), authorize, &authority_);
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
        if (steps_ > authority_.guard.maxSteps)
            stop_ = Stop::TooMuchWork;
        else if (authority_.guard.cancelled && authority_.guard.cancelled())
            stop_ = Stop::Cancelled;
        return stop_ != Stop::None;
    }

    SqliteDatabase& db_;
    Authority authority_;
    int savedLength_ = 0;
    qint64 steps_ = 0;
    Stop stop_ = Stop::None;
};

Result refused(const QString& reason) {
    Result result;
    result.stop = Stop::Refused;
    result.reason = reason;
    return result;
}

// The condition goes on lines of its own, so a trailing "--" comment cannot
// swallow the closing parenthesis.
QString conditionSelect(const QString& table, const QString& condition) {
    return QStringLiteral("SELECT record FROM %1 WHERE (\n%2\n)").arg(table, condition);
}

Result runOnCopy(SqliteDatabase& db, const QString& condition, const Guard& guard) {
    sqlite3* handle = db.handle();
    Sandbox sandbox(db, guard);
    const QByteArray sql =
        conditionSelect(QStringLiteral("temp.") + guard.name, condition).toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), static_cast<int>(sql.size()), &sandbox.stmt,
                           &tail) != SQLITE_OK) {
        return refused(QString::fromUtf8(sqlite3_errmsg(handle)));
    }
    if (!sandbox.stmt || !QByteArray(tail).trimmed().isEmpty())
        return refused(QStringLiteral("the condition must be one expression"));
    Result result;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(sandbox.stmt)) == SQLITE_ROW)
        result.records.push_back(sqlite3_column_int64(sandbox.stmt, 0));
    if (rc != SQLITE_DONE) {
        Result failed = refused(QString::fromUtf8(sqlite3_errmsg(handle)));
        if (sandbox.stopped() != Stop::None)
            failed.stop = sandbox.stopped();
        return failed;
    }
    result.ok = true;
    return result;
}

// The embedded store reads a private copy of the table, in the connection's
// temporary database: reading it locks nothing another workstation needs.
Result runEmbedded(SqliteDatabase& db, const QString& condition, const Guard& guard) {
    db.execute(QStringLiteral("DROP TABLE IF EXISTS temp.%1; CREATE TEMP TABLE %1 AS SELECT %2 "
                              "FROM main.%3")
                   .arg(guard.name, columnsAsWritten(*guard.table).join(QStringLiteral(", ")),
                        schema_sql::quoted(guard.table->name)));
    Result result = runOnCopy(db, condition, guard);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(guard.name));
    return result;
}

}  // namespace

QStringList columnsAsWritten(const TableDef& table) {
    QStringList columns;
    for (const ColumnDef& c : table.columns) {
        const QString name = schema_sql::quoted(c.name);
        columns << (c.type == ColumnType::Decimal2 ? name + QStringLiteral("/100.0 AS ") + name
                                                   : name);
    }
    return columns;
}

Result run(Database& db, const QString& condition, const Guard& guard) {
    if (db.engine() == Database::Engine::Server)
        return runOnServer(db, condition, guard);
    return runEmbedded(static_cast<SqliteDatabase&>(db), condition, guard);
}

}  // namespace sandboxed_select
