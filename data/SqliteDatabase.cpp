#include "data/SqliteDatabase.h"

#include "data/DbError.h"
#include "data/IsoDate.h"
#include "data/ParameterRefusals.h"
#include "data/Statement.h"

#include <sqlite3.h>
#include <QDate>
#include <QVarLengthArray>

namespace {

constexpr int kBusyTimeoutMs = 15000;

QByteArray utf8(const QString& s) {
    return s.toUtf8();
}

// Runs one statement on a file being opened; a failure names the file.
void runOnFile(sqlite3* db, const QByteArray& sql, const QString& file, int done) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK && sqlite3_bind_parameter_count(stmt) == 1) {
        const QByteArray name = utf8(file);
        rc = sqlite3_bind_text(stmt, 1, name.constData(), static_cast<int>(name.size()),
                               SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    const QString problem = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (rc != done)
        throw DbError(QStringLiteral("Cannot open %1: %2").arg(file, problem));
}

// SQLite reads a file only when a statement needs it; a file that is no
// database is found here, where the file's name is still known.
void requireReadable(sqlite3* db, const char* schema, const QString& file) {
    runOnFile(db, QByteArray("SELECT count(*) FROM ") + schema + ".sqlite_schema", file,
              SQLITE_ROW);
}

// The library counts every allocation under a global lock, for memory
// statistics this program never reads: a lock and an unlock on every malloc.
// The setting can only be made before the library starts, so the first
// connection of the process makes it. Statement journals keep the library's
// own spill to a temporary file: held in memory without a limit, the journal
// of the temporary tables grew with the office (a bring-forward of 20,000
// debtors peaked at 41 MB, at 22 MB with the spill), and runs that write in
// batches are no slower for it.
void configureLibraryOnce() {
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured);
}

}  // namespace

// A statement of the embedded store as a Query reads it.
class SqliteDatabase::Prepared final : public Statement {
  public:
    Prepared(const SqliteDatabase& db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Prepared() override { sqlite3_finalize(stmt_); }
    sqlite3_stmt* stmt() const { return stmt_; }

    bool next(const QString& sql) override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        db_.fail(QStringLiteral("Query failed"), sql);
    }
    int columnCount() const override { return sqlite3_column_count(stmt_); }
    const char* columnName(int column) const override { return sqlite3_column_name(stmt_, column); }
    bool isNull(int column) const override {
        return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
    }
    QString text(int column) const override {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const override { return sqlite3_column_double(stmt_, column); }
    QDate date(int column) const override {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return isoDateFromBytes(p, p ? sqlite3_column_bytes(stmt_, column) : 0);
    }
    QVariant value(int column) const override {
        switch (sqlite3_column_type(stmt_, column)) {
            case SQLITE_INTEGER:
                return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt_, column));
            case SQLITE_FLOAT:
                return sqlite3_column_double(stmt_, column);
            case SQLITE_TEXT:
                return text(column);
            case SQLITE_BLOB:
                return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                                  sqlite3_column_bytes(stmt_, column));
            default:
                return {};
        }
    }

  private:
    const SqliteDatabase& db_;
    sqlite3_stmt* stmt_;
};

SqliteDatabase::SqliteDatabase(const QString& mainFile, const QString& systemFile)
    : mainFile_(mainFile), systemFile_(systemFile) {
    configureLibraryOnce();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(utf8(mainFile).constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const QString msg =
            db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError(QStringLiteral("Cannot open %1: %2").arg(mainFile, msg));
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    try {
        requireReadable(db_, "main", mainFile);
        // A rollback journal stays safe when several hosts share the directory.
        runRaw("PRAGMA journal_mode=DELETE");
        runRaw("PRAGMA temp_store=FILE");
        runOnFile(db_, "ATTACH DATABASE ?1 AS sys", systemFile, SQLITE_DONE);
        requireReadable(db_, "sys", systemFile);
    } catch (const DbError&) {
        cache_.clear();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    cache_.clear();
    sqlite3_close_v2(db_);
}

void SqliteDatabase::runRaw(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        throw DbError(msg, QString::fromUtf8(sql));
    }
}

void SqliteDatabase::fail(const QString& what, const QString& sql) const {
    throw DbError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db_))),
                  sql.simplified());
}

SqliteDatabase::Prepared* SqliteDatabase::acquire(const QString& sql) {
    if (Statement* cached = cache_.take(sql))
        return static_cast<Prepared*>(cached);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = utf8(sql);
    if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) !=
        SQLITE_OK) {
        fail(QStringLiteral("Cannot prepare statement"), sql);
    }
    if (!stmt)
        throw DbError(QStringLiteral("Empty statement: %1").arg(sql));
    return new Prepared(*this, stmt);
}

void SqliteDatabase::release(const QString& sql, Statement* stmt) {
    sqlite3_stmt* raw = static_cast<Prepared*>(stmt)->stmt();
    sqlite3_reset(raw);
    sqlite3_clear_bindings(raw);
    cache_.put(sql, stmt);
}

void SqliteDatabase::begin() {
    execute(QStringLiteral("BEGIN IMMEDIATE"));
}

namespace {

// Every ledger row binds a date or two: written straight as YYYY-MM-DD, as
// Qt::ISODate writes the years 0 to 9999.
int bindDate(sqlite3_stmt* stmt, int index, const QDate& d) {
    if (!d.isValid())
        return sqlite3_bind_null(stmt, index);
    if (d.year() < 0 || d.year() > 9999) {
        const QByteArray iso = d.toString(Qt::ISODate).toUtf8();
        return sqlite3_bind_text(stmt, index, iso.constData(), static_cast<int>(iso.size()),
                                 SQLITE_TRANSIENT);
    }
    char iso[10];
    const auto put = [&iso](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            iso[at + i] = static_cast<char>('0' + value % 10);
    };
    put(0, d.year(), 4);
    iso[4] = '-';
    put(5, d.month(), 2);
    iso[7] = '-';
    put(8, d.day(), 2);
    return sqlite3_bind_text(stmt, index, iso, sizeof iso, SQLITE_TRANSIENT);
}

int bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return sqlite3_bind_null(stmt, index);
    if (value.userType() == qMetaTypeId<Money>())
        return sqlite3_bind_int64(stmt, index, value.value<Money>().cents());
    if (value.userType() == qMetaTypeId<SqlReal>())
        return sqlite3_bind_double(stmt, index, value.value<SqlReal>().value);
    switch (value.typeId()) {
        case QMetaType::Bool:
            return sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
            return sqlite3_bind_int64(stmt, index, value.toLongLong());
        case QMetaType::QDate:
            return bindDate(stmt, index, *static_cast<const QDate*>(value.constData()));
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return sqlite3_bind_blob(stmt, index, bytes.constData(), static_cast<int>(bytes.size()),
                                     SQLITE_TRANSIENT);
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            return sqlite3_bind_text(stmt, index, text.constData(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT);
        }
    }
}

// Whether the text holds the parameter name as a whole word; a cheap check
// that runs before any statement of a batch changes the store.
bool mentions(const QString& sql, const QString& name) {
    for (qsizetype at = sql.indexOf(name); at >= 0; at = sql.indexOf(name, at + 1)) {
        const qsizetype after = at + name.size();
        if (after >= sql.size() || !(sql[after].isLetterOrNumber() || sql[after] == u'_'))
            return true;
    }
    return false;
}

bool sameName(const char* stored, const QString& name) {
    qsizetype i = 0;
    for (; stored[i] != '\0'; ++i) {
        if (i >= name.size() || name[i].unicode() != static_cast<unsigned char>(stored[i]))
            return false;
    }
    return i == name.size();
}

// The index of a named parameter, without a heap copy of its name for the
// ASCII names every statement uses.
int parameterIndex(sqlite3_stmt* stmt, const QString& name) {
    QVarLengthArray<char, 64> ascii;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return sqlite3_bind_parameter_index(stmt, utf8(name).constData());
        ascii.append(static_cast<char>(c.unicode()));
    }
    ascii.append('\0');
    return sqlite3_bind_parameter_index(stmt, ascii.constData());
}

// Parameters are mostly passed in the order the statement names them: the
// name at `expected` is looked at first, which spares a search through every
// name of a long insert.
int parameterIndex(sqlite3_stmt* stmt, const QString& name, int expected) {
    if (const char* at = sqlite3_bind_parameter_name(stmt, expected); at && sameName(at, name))
        return expected;
    return parameterIndex(stmt, name);
}

QString parameterName(sqlite3_stmt* stmt, int index) {
    const char* name = sqlite3_bind_parameter_name(stmt, index);
    return name ? QString::fromUtf8(name) : QStringLiteral("?%1").arg(index);
}

}  // namespace

void SqliteDatabase::refuseUnknown(const SqlParams& params, const QString& sql) const {
    for (const auto& [name, value] : params) {
        if (!mentions(sql, name))
            parameter_refusals::unknown(name, sql);
    }
}

std::size_t SqliteDatabase::bind(sqlite3_stmt* stmt, const SqlParams& params, const QString& sql) {
    std::size_t used = 0;
    const int count = sqlite3_bind_parameter_count(stmt);
    QVarLengthArray<bool, 32> bound(count + 1, false);
    int expected = 0;
    for (const auto& [name, value] : params) {
        const int index = parameterIndex(stmt, name, ++expected);
        if (index == 0)
            continue;
        parameter_refusals::refuseFloating(name, value, sql);
        if (bindValue(stmt, index, value) != SQLITE_OK)
            fail(QStringLiteral("Cannot bind %1").arg(name), sql);
        ++used;
        bound[index] = true;
    }
    for (int index = 1; index <= count; ++index) {
        if (!bound[index]) {
            parameter_refusals::unbound(parameterName(stmt, index), sql);
        }
    }
    return used;
}

void SqliteDatabase::refuseUnnamed(sqlite3_stmt* stmt, const SqlParams& params,
                                   const QString& sql) {
    for (const auto& [name, value] : params) {
        if (parameterIndex(stmt, name) == 0)
            parameter_refusals::unknown(name, sql);
    }
}

Query SqliteDatabase::query(const QString& sql, const SqlParams& params) {
    Prepared* stmt = acquire(sql);
    try {
        if (bind(stmt->stmt(), params, sql) != params.size())
            refuseUnnamed(stmt->stmt(), params, sql);
    } catch (...) {
        release(sql, stmt);
        throw;
    }
    return Query(*this, stmt, sql);
}

int SqliteDatabase::step(sqlite3_stmt* stmt, const SqlParams& params, const QString& sql,
                         std::vector<bool>* usedByAny) {
    const int before = sqlite3_total_changes(db_);
    const std::size_t used = bind(stmt, params, sql);
    if (usedByAny) {
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (parameterIndex(stmt, params[i].first) != 0)
                usedByAny->at(i) = true;
        }
    } else if (used != params.size()) {
        refuseUnnamed(stmt, params, sql);
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("Statement failed"), sql);
    return sqlite3_total_changes(db_) - before;
}

int SqliteDatabase::execute(const QString& sql, const SqlParams& params) {
    // A text of one statement is kept prepared, as queries are: runs write the
    // same few statements many thousands of times. Its binding alone tells an
    // unknown parameter, before it runs.
    if (Statement* stmt = cache_.take(sql)) {
        int changed = 0;
        try {
            changed = step(static_cast<Prepared*>(stmt)->stmt(), params, sql, nullptr);
        } catch (...) {
            release(sql, stmt);
            throw;
        }
        release(sql, stmt);
        return changed;
    }
    // A text not kept prepared may hold several statements: an unknown
    // parameter refuses it whole before the first one runs.
    refuseUnknown(params, sql);
    std::vector<bool> usedByAny(params.size(), false);
    int changed = 0;
    const QByteArray text = utf8(sql);
    const char* tail = text.constData();
    const char* end = text.constData() + text.size();
    bool first = true;
    while (tail < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        if (sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &stmt, &next) !=
            SQLITE_OK) {
            fail(QStringLiteral("Cannot prepare statement"), QString::fromUtf8(tail));
        }
        const QString part = QString::fromUtf8(tail, static_cast<int>(next - tail));
        tail = next;
        if (!stmt)
            continue;  // blank text or a lone ";"
        const bool only =
            first && QByteArray(next, static_cast<int>(end - next)).trimmed().isEmpty();
        first = false;
        try {
            changed += step(stmt, params, part, &usedByAny);
        } catch (...) {
            sqlite3_finalize(stmt);
            throw;
        }
        if (only) {
            release(sql, new Prepared(*this, stmt));
        } else {
            sqlite3_finalize(stmt);
        }
    }
    for (std::size_t i = 0; i < usedByAny.size(); ++i) {
        if (!usedByAny[i])
            parameter_refusals::unknown(params[i].first, sql);
    }
    return changed;
}

// The embedded store builds a table of its own for a RETURNING clause; the
// row number of the insert is there for the asking.
qint64 SqliteDatabase::insertRecord(const QString& sql, const SqlParams& params) {
    execute(sql, params);
    return lastInsertId();
}

qint64 SqliteDatabase::lastInsertId() {
    return sqlite3_last_insert_rowid(db_);
}

bool SqliteDatabase::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

QString SqliteDatabase::schemaOf(const QString& name) const {
    auto* self = const_cast<SqliteDatabase*>(this);
    for (const char* schema : {"main", "sys"}) {
        const QVariant found = self->scalar(
            QStringLiteral(
                "SELECT 1 FROM %1.sqlite_master WHERE type='table' AND lower(name)=lower(:n)")
                .arg(QLatin1String(schema)),
            {{QStringLiteral(":n"), name}});
        if (found.isValid())
            return QString::fromLatin1(schema);
    }
    return {};
}

QStringList SqliteDatabase::columnsOf(const QString& table) const {
    auto* self = const_cast<SqliteDatabase*>(this);
    QStringList names;
    Query q = self->query(QStringLiteral("SELECT name FROM pragma_table_info(:t, :s)"),
                          {{QStringLiteral(":t"), table}, {QStringLiteral(":s"), schemaOf(table)}});
    while (q.next())
        names << q.text(0);
    return names;
}

int SqliteDatabase::progressTrampoline(void* self) {
    auto* db = static_cast<SqliteDatabase*>(self);
    return db->progress_ && db->progress_() ? 1 : 0;
}

void SqliteDatabase::setProgressHandler(std::function<bool()> handler, int ops) {
    progress_ = std::move(handler);
    sqlite3_progress_handler(db_, ops, &SqliteDatabase::progressTrampoline, this);
}

void SqliteDatabase::clearProgressHandler() {
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    progress_ = nullptr;
}

SqliteDatabase& embeddedStore(Database& db, const char* work) {
    if (db.engine() != Database::Engine::Embedded) {
        throw DbError(QStringLiteral("%1 needs the office's own files; it is kept on %2")
                          .arg(QString::fromUtf8(work), db.location()));
    }
    return static_cast<SqliteDatabase&>(db);
}
