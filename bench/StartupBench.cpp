#include "bench/BenchSupport.h"
#include "data/AppConfig.h"
#include "data/Database.h"
#include "data/SqliteDatabase.h"
#include "data/TableMaintenance.h"
#include "data/TableServices.h"
#include "security/PasswordHash.h"

#include <sodium.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cctype>
#include <map>
#include <vector>

// Start-up against its floor: the same SQLite statements, captured while the
// program runs them, replayed bare on a fresh pair of files. Given a demo
// office's directory, the warm start is that of a copy of the office.
namespace {

// Processor time in milliseconds since `t0` (bench::cpuSeconds()).
double ms(double t0) {
    return (bench::cpuSeconds() - t0) * 1000;
}

// A statement as the program ran it: its text with parameters, and the text
// with the values in their places, from which the replay reads the values.
struct Traced {
    QByteArray text;
    QByteArray expanded;
};

int traceStatement(unsigned, void* context, void* statement, void* text) {
    // A trigger's start is reported with the statement that fired it; the
    // statement is already in the log.
    if (qstrncmp(static_cast<const char*>(text), "--", 2) == 0)
        return 0;
    auto* log = static_cast<std::vector<Traced>*>(context);
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    char* expanded = sqlite3_expanded_sql(stmt);
    if (expanded)
        log->push_back({QByteArray(sqlite3_sql(stmt)), QByteArray(expanded)});
    sqlite3_free(expanded);
    return 0;
}

// The statement's text cut at its named parameters: the pieces between them
// and the names, in order.
struct Pieces {
    std::vector<QByteArray> between;
    std::vector<QByteArray> names;
};

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

Pieces cutAtParameters(const QByteArray& text) {
    Pieces p;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const qsizetype close = text.indexOf(c, i + 1);
            i = close < 0 ? text.size() : close;
        } else if (c == ':' && i + 1 < text.size() && isNameChar(text[i + 1])) {
            qsizetype end = i + 1;
            while (end < text.size() && isNameChar(text[end]))
                ++end;
            p.between.push_back(text.mid(start, i - start));
            p.names.push_back(text.mid(i, end - i));
            start = end;
            i = end - 1;
        }
    }
    p.between.push_back(text.mid(start));
    return p;
}

// One SQL literal as sqlite3_expanded_sql writes it, bound to `index`;
// returns where the literal ends, or -1.
qsizetype bindLiteral(sqlite3_stmt* stmt, int index, const QByteArray& sql, qsizetype at) {
    if (sql.mid(at, 4) == "NULL") {
        sqlite3_bind_null(stmt, index);
        return at + 4;
    }
    if (sql[at] == '\'') {
        QByteArray value;
        qsizetype i = at + 1;
        for (; i < sql.size(); ++i) {
            if (sql[i] == '\'' && (i + 1 >= sql.size() || sql[i + 1] != '\''))
                break;
            if (sql[i] == '\'')
                ++i;
            value += sql[i];
        }
        sqlite3_bind_text(stmt, index, value.constData(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        return i + 1;
    }
    qsizetype end = at;
    while (end < sql.size() && (std::isdigit(static_cast<unsigned char>(sql[end])) ||
                                QByteArray("-+.eE").contains(sql[end])))
        ++end;
    const QByteArray number = sql.mid(at, end - at);
    if (number.isEmpty())
        return -1;
    if (number.contains('.') || number.contains('e') || number.contains('E'))
        sqlite3_bind_double(stmt, index, number.toDouble());
    else
        sqlite3_bind_int64(stmt, index, number.toLongLong());
    return end;
}

// Binds the values the program bound, read back out of the expanded text.
bool bindAsTraced(sqlite3_stmt* stmt, const Pieces& pieces, const QByteArray& expanded) {
    qsizetype at = 0;
    for (std::size_t i = 0; i < pieces.names.size(); ++i) {
        if (!expanded.mid(at).startsWith(pieces.between[i]))
            return false;
        at += pieces.between[i].size();
        const int index = sqlite3_bind_parameter_index(stmt, pieces.names[i].constData());
        at = index > 0 ? bindLiteral(stmt, index, expanded, at) : -1;
        if (at < 0)
            return false;
    }
    return expanded.mid(at) == pieces.between.back();
}

// The hashes the start-up draws, timed apart: a slow hash is the point of a
// password hash, and no floor of the SQL would draw it.
double hashingMs = 0;

QString timedHash(const QString& password) {
    const double t0 = bench::cpuSeconds();
    QString hash = hashPassword(password);
    hashingMs += ms(t0);
    return hash;
}

void startUp(Database& db) {
    table_maintenance::createMissingTables(db);
    table_maintenance::checkTables(db, false, {});
    TableServices tables(db, AppConfig{}, timedHash);
    tables.openOrCloseTables(QStringLiteral("all"), true);
    tables.openOrCloseTables(QStringLiteral("all"), false);
}

std::vector<Traced> runTraced(const QString& dir, double& elapsed) {
    std::vector<Traced> log;
    SqliteDatabase db(dir + QStringLiteral("/quill.db"), dir + QStringLiteral("/quillsys.db"));
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, traceStatement, &log);
    hashingMs = 0;
    const double t0 = bench::cpuSeconds();
    startUp(db);
    elapsed = ms(t0) - hashingMs;
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    return log;
}

// The traced statements run bare, each text prepared once and its statement
// reused with the values the program bound.
double replay(const QString& dir, const std::vector<Traced>& log) {
    sqlite3* db = nullptr;
    sqlite3_open((dir + QStringLiteral("/quill.db")).toUtf8().constData(), &db);
    const QByteArray attach =
        "ATTACH DATABASE '" + (dir + QStringLiteral("/quillsys.db")).toUtf8() + "' AS sys";
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    std::map<QByteArray, std::pair<sqlite3_stmt*, Pieces>> prepared;
    const double t0 = bench::cpuSeconds();
    for (const Traced& t : log) {
        if (t.text.startsWith("ATTACH"))
            continue;
        auto it = prepared.find(t.text);
        if (it == prepared.end()) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, t.text.constData(), -1, &stmt, nullptr);
            it = prepared.emplace(t.text, std::pair{stmt, cutAtParameters(t.text)}).first;
        }
        sqlite3_stmt* stmt = it->second.first;
        if (stmt && bindAsTraced(stmt, it->second.second, t.expanded)) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
            sqlite3_reset(stmt);
        } else {
            sqlite3_exec(db, t.expanded.constData(), nullptr, nullptr, nullptr);
        }
    }
    const double elapsed = ms(t0);
    for (auto& [text, entry] : prepared)
        sqlite3_finalize(entry.first);
    sqlite3_close(db);
    return elapsed;
}

// libsodium's own call with the program's cost, the floor of the hash.
double bareHashMs() {
    const PasswordHashCost cost = PasswordHashCost::interactive();
    char out[crypto_pwhash_STRBYTES];
    const double t0 = bench::cpuSeconds();
    if (crypto_pwhash_str(out, "q", 1, cost.opsLimit, cost.memLimit) != 0)
        qFatal("out of memory while hashing");
    return ms(t0);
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
    double hashProgram = 0, hashFloor = 0;
    for (int i = 0; i < kRuns; ++i) {
        QTemporaryDir fresh, bare, warm, bareWarm;
        double elapsed = 0;
        const auto freshLog = runTraced(fresh.path(), elapsed);
        freshProgram += elapsed;
        hashProgram += hashingMs;
        hashFloor += bareHashMs();
        freshFloor += replay(bare.path(), freshLog);
        // The warm start opens what a first start left, or the demo office.
        const QString source = office.isEmpty() ? fresh.path() : office;
        copyFiles(source, warm.path());
        copyFiles(source, bareWarm.path());
        const auto warmLog = runTraced(warm.path(), elapsed);
        warmProgram += elapsed;
        warmFloor += replay(bareWarm.path(), warmLog);
    }
    const long peak = bench::peakMegabytes();
    bench::result(out, QStringLiteral("fresh start-up"), freshProgram / kRuns / 1000,
                  freshFloor / kRuns / 1000, peak);
    bench::result(out, QStringLiteral("hash of the default user"), hashProgram / kRuns / 1000,
                  hashFloor / kRuns / 1000, peak);
    bench::result(out, QStringLiteral("warm start"), warmProgram / kRuns / 1000,
                  warmFloor / kRuns / 1000, peak);
    return 0;
}
