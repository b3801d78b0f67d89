#include "bench/BenchSupport.h"
#include "data/AppConfig.h"
#include "data/Database.h"
#include "data/TableMaintenance.h"
#include "data/TableServices.h"
#include "security/PasswordHash.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

// Start-up against its floor: the same SQLite statements, captured while the
// program runs them, replayed bare on a fresh pair of files. Given a demo
// office's directory, the warm start is that of a copy of the office.
namespace {

// Processor time in milliseconds since `t0` (bench::cpuSeconds()).
double ms(double t0) {
    return (bench::cpuSeconds() - t0) * 1000;
}

int traceStatement(unsigned, void* context, void* statement, void*) {
    auto* log = static_cast<std::vector<QByteArray>*>(context);
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql)
        log->push_back(QByteArray(sql));
    sqlite3_free(sql);
    return 0;
}

void startUp(Database& db) {
    table_maintenance::createMissingTables(db);
    table_maintenance::checkTables(db, false, {});
    TableServices tables(db, AppConfig{}, hashPassword);
    tables.openOrCloseTables(QStringLiteral("all"), true);
    tables.openOrCloseTables(QStringLiteral("all"), false);
}

std::vector<QByteArray> runTraced(const QString& dir, double& elapsed) {
    std::vector<QByteArray> log;
    Database db(dir + QStringLiteral("/quill.db"), dir + QStringLiteral("/quillsys.db"));
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, traceStatement, &log);
    const double t0 = bench::cpuSeconds();
    startUp(db);
    elapsed = ms(t0);
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    return log;
}

double replay(const QString& dir, const std::vector<QByteArray>& log) {
    sqlite3* db = nullptr;
    sqlite3_open((dir + QStringLiteral("/quill.db")).toUtf8().constData(), &db);
    const QByteArray attach =
        "ATTACH DATABASE '" + (dir + QStringLiteral("/quillsys.db")).toUtf8() + "' AS sys";
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    const double t0 = bench::cpuSeconds();
    for (const QByteArray& sql : log) {
        if (sql.startsWith("ATTACH"))
            continue;
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    const double elapsed = ms(t0);
    sqlite3_close(db);
    return elapsed;
}

void copyFiles(const QString& from, const QString& to) {
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), to + QLatin1Char('/') + name);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString office = argc > 1 ? app.arguments().at(1) : QString();
    constexpr int kRuns = 5;
    double freshProgram = 0, freshFloor = 0, warmProgram = 0, warmFloor = 0;
    for (int i = 0; i < kRuns; ++i) {
        QTemporaryDir program, bare, bareWarm;
        double elapsed = 0;
        const auto freshLog = runTraced(program.path(), elapsed);
        freshProgram += elapsed;
        freshFloor += replay(bare.path(), freshLog);
        if (office.isEmpty()) {
            replay(bareWarm.path(), freshLog);
        } else {
            copyFiles(office, program.path());
            copyFiles(office, bareWarm.path());
        }
        const auto warmLog = runTraced(program.path(), elapsed);
        warmProgram += elapsed;
        warmFloor += replay(bareWarm.path(), warmLog);
    }
    const long peak = bench::peakMegabytes();
    bench::result(out, QStringLiteral("fresh start-up"), freshProgram / kRuns / 1000,
                  freshFloor / kRuns / 1000, peak);
    bench::result(out, QStringLiteral("warm start"), warmProgram / kRuns / 1000,
                  warmFloor / kRuns / 1000, peak);
    const double t0 = bench::cpuSeconds();
    hashPassword(QStringLiteral("q"));
    out << "of which hashing the default user's password: " << QString::number(ms(t0), 'f', 2)
        << " ms" << Qt::endl;
    return 0;
}
