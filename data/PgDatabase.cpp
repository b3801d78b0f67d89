#include "data/PgDatabase.h"

#include "data/DbError.h"
#include "data/IsoDate.h"
#include "data/ParameterRefusals.h"
#include "data/PgDialect.h"
#include "data/PgRows.h"
#include "data/Statement.h"

#include <libpq-fe.h>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// The embedded store waits this long for another workstation's write lock
// before it gives up; a server workstation waits as long for a row or lock.
// Compiling a plan to machine code pays off for hours-long analyses, not for
// a run's statements of milliseconds: it made them take a second.
constexpr const char* kSessionSettings =
    "SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, YMD'; SET TimeZone = 'UTC'; "
    "SET lock_timeout = '15s'; SET search_path = public, sys; "
    "SET client_min_messages = warning; SET jit = off";

// The text of a waiting that timed out, as the embedded store says it, so a
// workstation shows the same message whichever engine keeps the office.
const QString kLocked = QStringLiteral("database is locked");

// Writes sent ahead before their outcome is read: few enough that the
// answers waiting for the client never fill the socket while it still sends.
constexpr std::size_t kMaxQueued = 512;

QString serverMessage(const PGresult* result, const pg_conn* conn) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state && (qstrcmp(state, "55P03") == 0 || qstrcmp(state, "40P01") == 0))
        return kLocked;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(primary ? primary : PQerrorMessage(conn)).trimmed();
}

// The URL without its password, as messages show where the office is kept.
QString locationOf(const QString& url) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.toUtf8().constData(), &error);
    if (!options) {
        PQfreemem(error);
        return QStringLiteral("a server");
    }
    QString host, port, db, user;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        const QString value = QString::fromUtf8(o->val ? o->val : "");
        if (qstrcmp(o->keyword, "host") == 0)
            host = value;
        else if (qstrcmp(o->keyword, "port") == 0)
            port = value;
        else if (qstrcmp(o->keyword, "dbname") == 0)
            db = value;
        else if (qstrcmp(o->keyword, "user") == 0)
            user = value;
    }
    PQconninfoFree(options);
    QString where = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        where += user + QLatin1Char('@');
    where += host.startsWith(QLatin1Char('/')) ? QString() : host;
    if (!port.isEmpty())
        where += QLatin1Char(':') + port;
    where += QLatin1Char('/') + db;
    if (host.startsWith(QLatin1Char('/')))
        where += QStringLiteral("?host=") + host;
    return where;
}

// One bound value as the text the server parses; a null pointer for NULL.
bool textOf(const QVariant& value, QByteArray& out) {
    if (value.isNull() || !value.isValid())
        return false;
    if (value.userType() == qMetaTypeId<Money>()) {
        out = QByteArray::number(value.value<Money>().cents());
    } else if (value.userType() == qMetaTypeId<SqlReal>()) {
        out = QByteArray::number(value.value<SqlReal>().value, 'g', 17);
    } else if (value.typeId() == QMetaType::Bool) {
        out = value.toBool() ? "1" : "0";
    } else if (value.typeId() == QMetaType::QDate) {
        const QDate d = value.toDate();
        if (!d.isValid())
            return false;
        out = d.toString(Qt::ISODate).toLatin1();
    } else if (value.typeId() == QMetaType::QByteArray) {
        out = value.toByteArray();
    } else {
        out = value.toString().toUtf8();
    }
    return true;
}

bool changesSchema(const QByteArray& text) {
    const QByteArray head = text.left(6).toUpper();
    return head.startsWith("CREATE") || head.startsWith("ALTER") || head.startsWith("DROP");
}

bool isSelect(const QByteArray& text) {
    const QByteArray head = text.left(7).toUpper();
    return head.startsWith("SELECT") || head.startsWith("WITH") || head.startsWith("INSERT") ||
           head.startsWith("UPDATE") || head.startsWith("DELETE") || head.startsWith("VALUES");
}

}  // namespace

// A statement prepared on the server, with the rows of its last run.
class PgDatabase::Prepared final : public PgRows {
  public:
    Prepared(PgDatabase& db, QByteArray name, Translated text)
        : db_(db), name_(std::move(name)), text_(std::move(text)) {}
    ~Prepared() override {
        clear();
        if (!name_.isEmpty())
            db_.drop("DEALLOCATE " + name_);
    }

    const QByteArray& name() const { return name_; }
    const Translated& text() const { return text_; }
    using PgRows::clear;
    using PgRows::hold;
    bool next(const QString&) override { return step(); }

  private:
    PgDatabase& db_;
    QByteArray name_;
    Translated text_;
};

// A select of many rows, read through a cursor of the server a batch at a
// time: while the caller works through one batch, the server already makes
// the next, and neither side holds all the rows at once.
class PgDatabase::Cursor final : public PgRows {
  public:
    Cursor(PgDatabase& db, QByteArray name, QString sql)
        : db_(db),
          name_(std::move(name)),
          sql_(std::move(sql)),
          fetch_("FETCH FORWARD " + QByteArray::number(kBatch) + " FROM " + name_),
          transaction_(db.transactions_) {}
    ~Cursor() override {
        clear();
        PQclear(std::exchange(pending_, nullptr));
        if (db_.prefetching_ == this)
            PQclear(db_.awaitPrefetch());
        // The end of its transaction closed it already.
        if (db_.transactions_ == transaction_ && db_.inTransaction())
            db_.drop("CLOSE " + name_);
    }

    const QString& sql() const { return sql_; }
    void receive(PGresult* batch) { pending_ = batch; }

    bool next(const QString&) override {
        if (step())
            return true;
        if (rowCount() < kBatch)
            return false;
        fetch();
        return step();
    }

    void fetch() {
        if (db_.prefetching_ == this)
            db_.settlePrefetch();
        PGresult* batch = std::exchange(pending_, nullptr);
        if (!batch)
            batch = db_.run({}, {fetch_, {}}, {}, sql_, nullptr);
        hold(db_.check(batch, sql_));
        if (rowCount() == kBatch)
            db_.prefetch(this, fetch_);
    }

  private:
    static constexpr int kBatch = 4096;
    PgDatabase& db_;
    QByteArray name_;
    QString sql_;
    QByteArray fetch_;
    quint64 transaction_;
    PGresult* pending_ = nullptr;  // the next batch, when it came before it was asked for
};

PgDatabase::PgDatabase(const QString& url) : url_(url), location_(locationOf(url)) {
    conn_ = PQconnectdb(url.toUtf8().constData());
    if (PQstatus(conn_) != CONNECTION_OK) {
        const QString problem = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        PQfinish(conn_);
        conn_ = nullptr;
        throw DbError(QStringLiteral("Cannot connect to %1: %2").arg(location_, problem));
    }
    PGresult* set = PQexec(conn_, kSessionSettings);
    const bool ok = PQresultStatus(set) == PGRES_COMMAND_OK;
    const QString problem = serverMessage(set, conn_);
    PQclear(set);
    if (!ok) {
        PQfinish(conn_);
        conn_ = nullptr;
        throw DbError(QStringLiteral("Cannot use %1: %2").arg(location_, problem));
    }
}

PgDatabase::~PgDatabase() {
    // The server drops the connection's statements and undoes its open
    // transaction, queued writes and all, when the connection closes.
    closing_ = true;
    cache_.clear();
    PQfinish(conn_);
}

PGresult* PgDatabase::check(PGresult* result, const QString& sql) const {
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return result;
    const QString problem = serverMessage(result, conn_);
    PQclear(result);
    throw DbError(QStringLiteral("Statement failed: %1").arg(problem), sql.simplified());
}

// The values of one run of a statement, as libpq takes them.
struct PgDatabase::Bound {
    int count = 0;
    QVarLengthArray<QByteArray, 16> values;
    QVarLengthArray<const char*, 16> pointers;
    QVarLengthArray<int, 16> lengths;
};

// Binds the values the statement names; with no `usedByAny` every param must
// be named by it.
PgDatabase::Bound PgDatabase::bind(const Translated& text, const SqlParams& params,
                                   const QString& sql, std::vector<bool>* usedByAny) const {
    const int count = static_cast<int>(text.names.size());
    Bound b{count, QVarLengthArray<QByteArray, 16>(count), QVarLengthArray<const char*, 16>(count),
            QVarLengthArray<int, 16>(count)};
    auto& values = b.values;
    auto& pointers = b.pointers;
    auto& lengths = b.lengths;
    QVarLengthArray<bool, 16> bound(count, false);
    std::size_t used = 0;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const auto& [param, value] = params[i];
        const auto found = std::find(text.names.begin(), text.names.end(), param);
        if (found == text.names.end())
            continue;
        parameter_refusals::refuseFloating(param, value, sql);
        const auto at = found - text.names.begin();
        bound[at] = true;
        ++used;
        if (usedByAny)
            usedByAny->at(i) = true;
        if (textOf(value, values[at])) {
            pointers[at] = values[at].constData();
            lengths[at] = static_cast<int>(values[at].size());
        } else {
            pointers[at] = nullptr;
            lengths[at] = 0;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (!bound[i])
            parameter_refusals::unbound(text.names[i], sql);
    }
    if (!usedByAny && used != params.size()) {
        for (const auto& [param, value] : params) {
            if (std::find(text.names.begin(), text.names.end(), param) == text.names.end())
                parameter_refusals::unknown(param, sql);
        }
    }
    return b;
}

// Runs the prepared statement `name`, or the text itself when it is not kept
// prepared. With writes waiting in the pipeline it goes after them, and one
// exchange with the server answers them all.
PGresult* PgDatabase::run(const QByteArray& name, const Translated& text, const SqlParams& params,
                          const QString& sql, std::vector<bool>* usedByAny) {
    const Bound b = bind(text, params, sql, usedByAny);
    settlePrefetch();
    if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF) {
        send(name, text, b, sql);
        return settle(Queued::Raise);
    }
    PGresult* result = name.isEmpty()
                           ? PQexecParams(conn_, text.text.constData(), b.count, nullptr,
                                          b.pointers.data(), b.lengths.data(), nullptr, 0)
                           : PQexecPrepared(conn_, name.constData(), b.count, b.pointers.data(),
                                            b.lengths.data(), nullptr, 0);
    return check(result, sql);
}

void PgDatabase::send(const QByteArray& name, const Translated& text, const Bound& b,
                      const QString& sql) {
    settlePrefetch();
    if (PQpipelineStatus(conn_) == PQ_PIPELINE_OFF && PQenterPipelineMode(conn_) != 1)
        throw DbError(QStringLiteral("Statement failed: %1").arg(serverMessage(nullptr, conn_)),
                      sql.simplified());
    const int sent = name.isEmpty()
                         ? PQsendQueryParams(conn_, text.text.constData(), b.count, nullptr,
                                             b.pointers.data(), b.lengths.data(), nullptr, 0)
                         : PQsendQueryPrepared(conn_, name.constData(), b.count, b.pointers.data(),
                                               b.lengths.data(), nullptr, 0);
    if (sent != 1) {
        const QString problem = serverMessage(nullptr, conn_);
        PQclear(settle(Queued::Discard));
        throw DbError(QStringLiteral("Statement failed: %1").arg(problem), sql.simplified());
    }
    queued_.push_back(sql);
}

void PgDatabase::sendQueued(const QByteArray& name, const Translated& text, const SqlParams& params,
                            const QString& sql) {
    send(name, text, bind(text, params, sql, nullptr), sql);
    if (queued_.size() >= kMaxQueued)
        PQclear(settle());
}

// Reads the outcome of every statement in the pipeline up to a sync point and
// leaves pipeline mode, so that the next statement runs as usual. Returns the
// last statement's answer, the caller's to clear.
PGresult* PgDatabase::settle(Queued failures) {
    if (PQpipelineStatus(conn_) == PQ_PIPELINE_OFF)
        return nullptr;
    const std::vector<QString> sent = std::exchange(queued_, {});
    QString problem, failedSql;
    const auto fail = [&](const QString& what, const QString& statement) {
        if (problem.isEmpty()) {
            problem = what;
            failedSql = statement;
        }
    };
    PGresult* last = nullptr;
    std::size_t answered = 0, ends = 0;
    if (PQpipelineSync(conn_) != 1)
        fail(serverMessage(nullptr, conn_), {});
    // Each statement's answer is followed by a null; the sync's answer ends them.
    while (problem.isEmpty() || PQstatus(conn_) == CONNECTION_OK) {
        PGresult* result = PQgetResult(conn_);
        if (!result) {
            if (PQstatus(conn_) != CONNECTION_OK || ++ends > sent.size() + 1) {
                fail(serverMessage(nullptr, conn_), {});
                break;
            }
            continue;
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            break;
        }
        if (status == PGRES_FATAL_ERROR)
            fail(serverMessage(result, conn_), answered < sent.size() ? sent[answered] : QString());
        ++answered;
        PQclear(last);
        last = result;
    }
    PQexitPipelineMode(conn_);
    if (problem.isEmpty() || failures == Queued::Discard)
        return last;
    PQclear(last);
    throw DbError(QStringLiteral("Statement failed: %1").arg(problem), failedSql.simplified());
}

// A statement given up by the cache, or a cursor read to its end, is dropped
// on the server too, in the pipeline when writes wait there. A transaction in
// error refuses every statement until its end; the statement is then dropped
// with the connection.
void PgDatabase::drop(const QByteArray& sql) {
    if (closing_ || !conn_ || PQstatus(conn_) != CONNECTION_OK)
        return;
    // A batch on its way goes to its cursor, which reports it if it failed.
    if (Cursor* cursor = std::exchange(prefetching_, nullptr))
        cursor->receive(awaitPrefetch());
    if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF) {
        if (PQsendQueryParams(conn_, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) ==
            1)
            queued_.push_back(QString::fromLatin1(sql));
        return;
    }
    if (PQtransactionStatus(conn_) != PQTRANS_INERROR)
        PQclear(PQexec(conn_, sql.constData()));
}

// Asks for a cursor's next batch without waiting for it. One batch is on its
// way at a time, and none while writes wait in the pipeline.
void PgDatabase::prefetch(Cursor* cursor, const QByteArray& fetch) {
    if (prefetching_ || PQpipelineStatus(conn_) != PQ_PIPELINE_OFF)
        return;
    if (PQsendQueryParams(conn_, fetch.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1)
        prefetching_ = cursor;
}

PGresult* PgDatabase::awaitPrefetch() {
    prefetching_ = nullptr;
    PGresult* batch = PQgetResult(conn_);
    while (PGresult* extra = PQgetResult(conn_))
        PQclear(extra);
    return batch;
}

// Before any other statement the connection takes the batch on its way, and
// a failed one is reported with the cursor's statement.
void PgDatabase::settlePrefetch() {
    Cursor* cursor = prefetching_;
    if (!cursor)
        return;
    PGresult* batch = awaitPrefetch();
    if (PQresultStatus(batch) != PGRES_TUPLES_OK)
        check(batch, cursor->sql());
    cursor->receive(batch);
}

PgDatabase::Translated PgDatabase::translateOne(const QString& sql) {
    std::vector<pg_dialect::Statement> parts = pg_dialect::translate(sql);
    if (parts.size() != 1)
        throw DbError(QStringLiteral("Not one statement"), sql.simplified());
    return {std::move(parts.front().text), std::move(parts.front().names)};
}

// A statement new to this connection, prepared on the server when it reads
// or writes rows.
PgDatabase::Prepared* PgDatabase::acquire(const QString& sql) {
    Translated text = translateOne(sql);
    QByteArray name;
    if (isSelect(text.text)) {
        settlePrefetch();
        name = "q" + QByteArray::number(++prepared_);
        PQclear(check(PQprepare(conn_, name.constData(), text.text.constData(),
                                static_cast<int>(text.names.size()), nullptr),
                      sql));
    }
    return new Prepared(*this, std::move(name), std::move(text));
}

void PgDatabase::release(const QString& sql, Statement* stmt) {
    if (dynamic_cast<Cursor*>(stmt)) {
        delete stmt;
        return;
    }
    auto* prepared = static_cast<Prepared*>(stmt);
    prepared->clear();
    if (prepared->name().isEmpty()) {
        delete prepared;
        return;
    }
    cache_.put(sql, stmt);
}

// A statement not yet prepared is prepared before the writes waiting in the
// pipeline are answered; that happens once per text.
PgDatabase::Prepared* PgDatabase::preparedFor(const QString& sql) {
    if (Statement* cached = cache_.take(sql))
        return static_cast<Prepared*>(cached);
    PQclear(settle());
    return acquire(sql);
}

Query PgDatabase::query(const QString& sql, const SqlParams& params) {
    Prepared* stmt = preparedFor(sql);
    try {
        stmt->hold(run(stmt->name(), stmt->text(), params, sql, nullptr));
    } catch (...) {
        release(sql, stmt);
        throw;
    }
    return Query(*this, stmt, sql);
}

// Outside a transaction a cursor would end with the statement: the rows come
// whole then.
Query PgDatabase::stream(const QString& sql, const SqlParams& params) {
    if (!inTransaction())
        return query(sql, params);
    Translated declare = translateOne(sql);
    const QByteArray name = "c" + QByteArray::number(++cursors_);
    declare.text.prepend("DECLARE " + name + " NO SCROLL CURSOR FOR ");
    PQclear(run({}, declare, params, sql, nullptr));
    auto* cursor = new Cursor(*this, name, sql);
    try {
        cursor->fetch();
    } catch (...) {
        delete cursor;
        throw;
    }
    return Query(*this, cursor, sql);
}

int PgDatabase::execute(const QString& sql, const SqlParams& params) {
    // A cursor outlives neither its transaction nor a savepoint undone after it.
    if (sql.startsWith(QLatin1String("BEGIN")) || sql.startsWith(QLatin1String("ROLLBACK")))
        ++transactions_;
    // A rollback undoes the queued writes whatever became of them, and any
    // change of the schema the catalogue may have been read with.
    if (sql.startsWith(QLatin1String("ROLLBACK"))) {
        PQclear(settle(Queued::Discard));
        catalogue_.reset();
    }
    if (Statement* cached = cache_.take(sql)) {
        auto* stmt = static_cast<Prepared*>(cached);
        int changed = 0;
        try {
            PGresult* result = run(stmt->name(), stmt->text(), params, sql, nullptr);
            changed = std::atoi(PQcmdTuples(result));
            PQclear(result);
        } catch (...) {
            release(sql, stmt);
            throw;
        }
        release(sql, stmt);
        return changed;
    }
    std::vector<pg_dialect::Statement> parts = pg_dialect::translate(sql);
    if (parts.size() == 1 && isSelect(parts.front().text)) {
        Prepared* stmt = preparedFor(sql);
        cache_.put(sql, stmt);
        return execute(sql, params);
    }
    // A text of several statements is refused whole for a parameter none of
    // them names, before the first one runs.
    std::vector<bool> usedByAny(params.size(), false);
    for (std::size_t i = 0; i < params.size(); ++i) {
        for (const auto& part : parts) {
            if (std::find(part.names.begin(), part.names.end(), params[i].first) !=
                part.names.end())
                usedByAny[i] = true;
        }
        if (!usedByAny[i])
            parameter_refusals::unknown(params[i].first, sql);
    }
    // Statements other than reads and writes of rows may change the schema.
    if (std::any_of(parts.begin(), parts.end(),
                    [](const pg_dialect::Statement& part) { return changesSchema(part.text); }))
        catalogue_.reset();
    // Several statements go one by one; a single one (a commit) may follow
    // the waiting writes in their pipeline.
    if (parts.size() > 1)
        PQclear(settle());
    int changed = 0;
    for (const auto& part : parts) {
        const Translated text{part.text, part.names};
        PGresult* result = run({}, text, params, QString::fromUtf8(part.text), &usedByAny);
        changed += std::atoi(PQcmdTuples(result));
        PQclear(result);
    }
    return changed;
}

void PgDatabase::executeQueued(const QString& sql, const SqlParams& params) {
    if (!inTransaction()) {
        execute(sql, params);
        return;
    }
    Prepared* stmt = preparedFor(sql);
    if (stmt->name().isEmpty()) {
        release(sql, stmt);
        execute(sql, params);
        return;
    }
    try {
        sendQueued(stmt->name(), stmt->text(), params, sql);
    } catch (...) {
        release(sql, stmt);
        throw;
    }
    release(sql, stmt);
}

// The transaction's first statement carries its BEGIN to the server: one
// exchange fewer for every transaction. A BEGIN refused shows with its own
// text when that statement is answered.
void PgDatabase::begin() {
    ++transactions_;
    const QString sql = QStringLiteral("BEGIN");
    const Translated text{sql.toLatin1(), {}};
    send({}, text, bind(text, {}, sql, nullptr), sql);
}

qint64 PgDatabase::lastInsertId() {
    return scalar(QStringLiteral("SELECT lastval()")).toLongLong();
}

qint64 PgDatabase::insertRecord(const QString& sql, const SqlParams& params) {
    Query q = query(sql + QStringLiteral(" RETURNING record"), params);
    q.next();
    return q.integer(0);
}

bool PgDatabase::inTransaction() const {
    return PQtransactionStatus(conn_) != PQTRANS_IDLE;
}

struct PgDatabase::Catalogue {
    struct Table {
        QString schema;  // "main" or "sys", as the embedded store names them
        QStringList columns;
    };
    QHash<QString, Table> tables;                  // by lower-case name
    mutable std::optional<QSet<QString>> indexes;  // "schema.name"
    mutable std::optional<QSet<QString>> checks;
};

const PgDatabase::Catalogue& PgDatabase::catalogue() const {
    if (catalogue_)
        return *catalogue_;
    auto* self = const_cast<PgDatabase*>(this);
    auto read = std::make_unique<Catalogue>();
    // A table in both schemas is the business one, as the search path finds it.
    Query q = self->query(QStringLiteral(
        "SELECT n.nspname, lower(c.relname), a.attname FROM pg_class c JOIN pg_namespace n ON "
        "n.oid = c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid WHERE n.nspname IN "
        "('public', 'sys') AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped "
        "ORDER BY n.nspname, c.relname, a.attnum"));
    while (q.next()) {
        const QString schema =
            q.text(0) == QLatin1String("public") ? QStringLiteral("main") : QStringLiteral("sys");
        Catalogue::Table& table = read->tables[q.text(1)];
        if (table.schema.isEmpty())
            table.schema = schema;
        if (table.schema == schema)
            table.columns << q.text(2);
    }
    catalogue_ = std::move(read);
    return *catalogue_;
}

QString PgDatabase::schemaOf(const QString& name) const {
    const auto& tables = catalogue().tables;
    const auto found = tables.find(name.toLower());
    return found == tables.end() ? QString() : found->schema;
}

QStringList PgDatabase::columnsOf(const QString& table) const {
    const auto& tables = catalogue().tables;
    const auto found = tables.find(table.toLower());
    return found == tables.end() ? QStringList() : found->columns;
}

namespace {

QSet<QString> namesOf(PgDatabase& db, const QString& sql) {
    QSet<QString> names;
    Query q = db.query(sql);
    while (q.next())
        names.insert(q.text(0));
    return names;
}

}  // namespace

bool PgDatabase::hasIndex(const QString& schema, const QString& name) const {
    const Catalogue& c = catalogue();
    if (!c.indexes) {
        c.indexes = namesOf(*const_cast<PgDatabase*>(this),
                            QStringLiteral("SELECT schemaname || '.' || indexname FROM pg_indexes "
                                           "WHERE schemaname IN ('public', 'sys')"));
    }
    return c.indexes->contains(schema + QLatin1Char('.') + name);
}

bool PgDatabase::hasCheck(const QString& name) const {
    const Catalogue& c = catalogue();
    if (!c.checks) {
        c.checks = namesOf(*const_cast<PgDatabase*>(this),
                           QStringLiteral("SELECT conname FROM pg_constraint WHERE contype = 'c'"));
    }
    return c.checks->contains(name);
}
