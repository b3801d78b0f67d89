#include "data/SandboxedSelect.h"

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
            return qstrcmp(schema, "temp") == 0 && authority->table == a ? SQLITE_OK
                                                                          : SQLITE_DENY;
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
    Sandbox(SqliteDatabase& db, const Guard& guard) : db_(db), authority_{guard, guard.table.toUtf8()} {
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

Result runEmbedded(SqliteDatabase& db, const QString& text, const Guard& guard) {
    sqlite3* handle = db.handle();
    Sandbox sandbox(db, guard);
    const QByteArray sql = text.toUtf8();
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
        result.firstColumn.push_back(sqlite3_column_int64(sandbox.stmt, 0));
    if (rc != SQLITE_DONE) {
        Result failed = refused(QString::fromUtf8(sqlite3_errmsg(handle)));
        if (sandbox.stopped() != Stop::None)
            failed.stop = sandbox.stopped();
        return failed;
    }
    result.ok = true;
    return result;
}

}  // namespace

Result run(Database& db, const QString& sql, const Guard& guard) {
    return runEmbedded(embeddedStore(db, "The property search"), sql, guard);
}

}  // namespace sandboxed_select
