/*
 * Supplies benchmarks with timing, result lines, a disposable working copy of an office and a raw
 * SQLite baseline called the floor. copyOffice copies the office's files to a temporary directory,
 * then opens the copy through the program's own startup. With QUILL_BENCH_SERVER set, the two
 * store files are left out and a PostgreSQL database cloned from a cached template takes their
 * place. Bare copies the pages of an open embedded store into its own files and runs plain sqlite3
 * statements there, so a figure can be set against the same data without the program's layers.
 */
#include "bench/BenchSupport.h"
#include "data/SqliteDatabase.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Fnv1a.h"
#include "data/PgDatabase.h"
#include "data/ServerSchema.h"
#include "data/Session.h"
#include "data/Startup.h"
#include "data/StoreLocation.h"
#include "security/PasswordHash.h"
#include "shell/Migration.h"

#include <sys/resource.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <ctime>
#include <stdexcept>

namespace bench {

// Counts the CPU time of all threads in this process; time spent waiting, or used by a database
// server, is not in it.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// CPU time is the default, so other load on the machine disturbs the figure less. Setting
// QUILL_BENCH_CLOCK to "wall" measures elapsed time instead, which includes waits for disk or
// server.
double seconds(const std::function<void()>& work) {
    if (qEnvironmentVariable("QUILL_BENCH_CLOCK") == QLatin1String("wall")) {
        QElapsedTimer clock;
        clock.start();
        work();
        return static_cast<double>(clock.nsecsElapsed()) / 1e9;
    }
    const double t0 = cpuSeconds();
    work();
    return cpuSeconds() - t0;
}

bool onServer() {
    return !qEnvironmentVariableIsEmpty("QUILL_BENCH_SERVER");
}

// A database of the working copy's own on the server, copied from one made
// once per demo office (the copy of 20,000 debtors' office row by row takes
// minutes; a database made from a template takes seconds).
struct ServerCopy {
    QString admin;
    QString name;
    // A DbError is swallowed because an exception leaving a destructor would end the program.
    ~ServerCopy() {
        try {
            PgDatabase(admin).execute(
                QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
        } catch (const DbError&) {
            // A run_ database left behind is dropped by the next run of the same process id.
        }
    }
};

namespace {

// Swaps only the path of the admin URL, so host, port and user carry over: a path of /postgres
// becomes /run_41 for database run_41.
QString serverUrl(const QString& admin, const QString& database) {
    QUrl url(admin);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

// Eight hex digits of the server's table definitions, so that a changed
// column, index or width rule makes a new template instead of timing the old.
QString serverSchemaKey() {
    Fnv1a h;
    for (const TableDef& t : allTables()) {
        QStringList sql = server_schema::createIndexesAndTriggers(t);
        sql.prepend(server_schema::createTable(t));
        for (const QString& statement : sql) {
            for (const QChar c : statement)
                h.add(c.unicode());
        }
    }
    // Keeps the low 32 bits and pads with zeros, so a value of 1a2b gives 00001a2b and the key
    // always has eight digits.
    return QString::number(h.value() & 0xffffffffU, 16).rightJustified(8, QLatin1Char('0'));
}

// The same office's templates of other schemas would only take the server's disk.
void dropOlderTemplates(PgDatabase& admin, const QString& office, const QString& name) {
    QStringList older;
    Query q =
        admin.query(QStringLiteral("SELECT datname FROM pg_database WHERE "
                                   "left(datname, length(:office)) = :office AND datname <> :name"),
                    {{":office", office}, {":name", name}});
    // The names are gathered before the first drop, so no statement runs on this connection while
    // the query is still being read.
    while (q.next())
        older << q.text(0);
    for (const QString& database : older)
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(database));
}

QString templateFor(PgDatabase& admin, const QString& adminUrl, const QString& source) {
    // The modification time of .complete identifies the build of the demo office, so an office
    // made again gets a new template.
    const QString stamp =
        QString::number(QFileInfo(QDir(source).filePath(QStringLiteral(".complete")))
                            .lastModified()
                            .toSecsSinceEpoch());
    const QString office = QStringLiteral("bench_%1_")
                               .arg(QDir(source).dirName())
                               .replace(QLatin1Char('-'), QLatin1Char('_'))
                               .toLower();
    // PostgreSQL limits names to 63 bytes; cutting at 60 leaves room for the "_w" added below, 62
    // in all.
    const QString name = (office + stamp + QLatin1Char('_') + serverSchemaKey()).left(60);
    if (admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :n"), {{":n", name}})
            .isValid())
        return name;
    dropOlderTemplates(admin, office, name);
    QTextStream(stderr) << "copying the office in " << source << " to the server" << Qt::endl;
    // The copy is filled under a working name and renamed last. An interrupted run therefore
    // leaves only a _w database, which the lookup above does not take for a finished template and
    // the next attempt drops.
    const QString work = name + QStringLiteral("_w");
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(work));
    admin.execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(work));
    {
        // The inner block closes both stores before the rename, because PostgreSQL refuses to
        // rename a database that still has sessions.
        SqliteDatabase files(Session::mainFile(source), Session::systemFile(source));
        PgDatabase target(serverUrl(adminUrl, work));
        migration::copyOffice(files, target);
        target.execute(QStringLiteral("VACUUM ANALYZE"));
    }
    admin.execute(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(work, name));
    return name;
}

}  // namespace

// Linux reports ru_maxrss in kilobytes. It is the highest value since the process started and
// never falls, so setup done before the measured work counts too.
long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A ratio above 1 means slower than the floor: 1.5 s against 0.5 s prints 3.00. A floor of zero
// prints 0.00 instead of dividing by it.
void result(QTextStream& out, const QString& name, double ours, double floor, long peakMb) {
    out << name.leftJustified(30) << "  ours " << QString::number(ours, 'f', 3).rightJustified(8)
        << " s  floor " << QString::number(floor, 'f', 3).rightJustified(8) << " s  ratio "
        << QString::number(floor > 0 ? ours / floor : 0, 'f', 2).rightJustified(5) << "  peak "
        << QString::number(peakMb).rightJustified(5) << " MB" << Qt::endl;
}

void peerResult(QTextStream& out, const QString& name, double ours, double peer, long peakMb,
                long peerPeakMb) {
    // The ratio has two significant digits, not two decimals, so a small one stays readable: 0.012
    // s against 0.8 s prints 0.015.
    out << name.leftJustified(30) << "  ours " << QString::number(ours, 'f', 3).rightJustified(8)
        << " s  peer " << QString::number(peer, 'f', 3).rightJustified(8) << " s  ratio "
        << QString::number(peer > 0 ? ours / peer : 0, 'g', 2).rightJustified(5) << "  peak "
        << QString::number(peakMb).rightJustified(5) << " MB  peer peak " << peerPeakMb << " MB"
        << Qt::endl;
}

QString Office::path() const {
    return dir->path();
}

Office::Office() = default;
Office::Office(Office&&) noexcept = default;
// The session goes first, so the store is closed before the temporary directory and the server
// database it uses are removed.
Office::~Office() {
    session.reset();
}

Office copyOffice(const QString& source) {
    Office office;
    office.dir = std::make_unique<QTemporaryDir>();
    const QDir from(source);
    for (const QString& name : from.entryList(QDir::Files)) {
        const bool storeFile = name == QFileInfo(Session::mainFile(source)).fileName() ||
                               name == QFileInfo(Session::systemFile(source)).fileName();
        if (storeFile && onServer())
            continue;
        if (!QFile::copy(from.filePath(name), office.dir->filePath(name)))
            throw std::runtime_error("cannot copy the office's " + name.toStdString());
    }
    if (onServer()) {
        const QString adminUrl = qEnvironmentVariable("QUILL_BENCH_SERVER");
        PgDatabase admin(adminUrl);
        const QString from = templateFor(admin, adminUrl, source);
        // The temporary ServerCopy is copied, not moved, since the struct declares a destructor;
        // at the end of this statement it drops the run_ database by name. The CREATE must
        // therefore stay below this line.
        office.server = std::make_unique<ServerCopy>(
            ServerCopy{adminUrl, QStringLiteral("run_%1").arg(QCoreApplication::applicationPid())});
        admin.execute(
            QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(office.server->name));
        admin.execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"")
                          .arg(office.server->name, from));
        store_location::recordServer(office.path(), serverUrl(adminUrl, office.server->name));
    }
    StartupOptions options;
    options.dataDirectory = office.path();
    options.passwordHasher = hashPassword;
    StartupResult started = runStartup(options, StartupFeedback{});
    if (started.mustEnd)
        throw std::runtime_error(started.openError.toStdString());
    office.session = std::move(started.session);
    return office;
}

std::optional<Invocation> officeAndOperation(const QStringList& args) {
    // The program name counts as the first argument, so three means a directory and an operation.
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: " << QFileInfo(args.value(0)).fileName()
                            << " OFFICE_DIR OPERATION\n";
        return std::nullopt;
    }
    return Invocation{copyOffice(args[1]), args[2]};
}

namespace {

// Page by page, so that the floor reads the office's pages laid out as the
// program finds them: a vacuumed copy keeps every table and index in order,
// which a year of work does not.
void copyPages(sqlite3* from, sqlite3* to, const char* schema) {
    sqlite3_backup* copy = sqlite3_backup_init(to, schema, from, schema);
    if (!copy || sqlite3_backup_step(copy, -1) != SQLITE_DONE ||
        sqlite3_backup_finish(copy) != SQLITE_OK)
        throw std::runtime_error(std::string("floor: cannot copy the office: ") +
                                 sqlite3_errmsg(to));
}

}  // namespace

ColumnValue readColumn(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
        case SQLITE_INTEGER:
            return {sqlite3_column_int64(s, column), {}};
        case SQLITE_NULL:
            return {};
        default: {
            // The text is fetched before its length because that call may convert the value, a
            // real for instance, and the length must be that of the converted text. QByteArray
            // copies the bytes, which SQLite may discard at the next step.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
            return {0, QByteArray(text, sqlite3_column_bytes(s, column))};
        }
    }
}

// Makes SQLite produce the value as readColumn does, but copies nothing; text yields its length in
// bytes.
qint64 touchColumn(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(s, column);
        case SQLITE_NULL:
            return 0;
        default:
            sqlite3_column_text(s, column);
            return sqlite3_column_bytes(s, column);
    }
}

Bare::Bare(Database& source, const QString& dir) {
    const QString main = dir + QStringLiteral("/floor.db"),
                  sys = dir + QStringLiteral("/floorsys.db");
    sqlite3_open(main.toUtf8().constData(), &db_);
    // The sys schema must be attached before copyPages can name it as a target.
    exec("ATTACH DATABASE '" + sys.toUtf8() + "' AS sys");
    copyPages(embeddedStore(source, "bench").handle(), db_, "main");
    copyPages(embeddedStore(source, "bench").handle(), db_, "sys");
}

// sqlite3_close refuses a connection with unfinalized statements, so the cache is emptied first.
Bare::~Bare() {
    for (auto& [sql, stmt] : cache_)
        sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void Bare::exec(const QByteArray& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before being freed.
        const std::string text = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("floor: " + text + " in " + sql.toStdString());
    }
}

// Prepares each text once and hands the same statement out again after a reset. Values bound
// earlier survive the reset, so callers bind anew, and two loops over the same text cannot be
// nested. Bare owns the statement; callers must not finalize it.
sqlite3_stmt* Bare::st(const char* sql) {
    for (auto& [text, stmt] : cache_) {
        if (text == sql) {
            sqlite3_reset(stmt);
            return stmt;
        }
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("floor: ") + sqlite3_errmsg(db_) + " in " + sql);
    cache_.emplace_back(sql, stmt);
    return stmt;
}

void Bare::run(sqlite3_stmt* s) {
    while (sqlite3_step(s) == SQLITE_ROW) {
    }
}

// Gives 0 when there is no row or the value is NULL. The reset ends the read at once, so it does
// not hold a lock on the store.
qint64 Bare::integer(const char* sql) {
    sqlite3_stmt* s = st(sql);
    const qint64 value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_reset(s);
    return value;
}

}  // namespace bench
