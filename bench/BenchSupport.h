#pragma once

#include <sqlite3.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Database;
class QTemporaryDir;
class Session;

// What every benchmark shares: the clock, the peak memory, the one result
// line bench/run collects, and a bare SQLite connection for the floors.
namespace bench {

// The processor time the work took. The machines these run on are shared, so
// the time on the wall says more about the neighbours than about the work.
// Against a server (QUILL_BENCH_CLOCK=wall, which bench/run --server sets for
// both engines' runs) the work is mostly another process's, and the time on
// the wall is what a user waits.
double seconds(const std::function<void()>& work);

// Set (QUILL_BENCH_SERVER, an admin URL) when the office's working copy is
// kept on a PostgreSQL server: the floors, bare SQLite connections, do not
// apply and are not run.
bool onServer();
// The processor time of the process so far.
double cpuSeconds();
long peakMegabytes();

// "name  ours 1.234 s  floor 0.987 s  ratio 1.25  peak 42 MB", one line per
// operation; bench/run picks these lines out of each program's output.
void result(QTextStream& out, const QString& name, double ours, double floor, long peakMb);
// "name  ours 1.234 s  peer 2.345 s  ratio 0.53  peak 42 MB  peer peak 90 MB":
// another program doing the like work, which bounds nothing but compares; the
// ratio keeps two significant digits, as it may be far below 0.01.
void peerResult(QTextStream& out, const QString& name, double ours, double peer, long peakMb,
                long peerPeakMb);

// A working copy of a demo office made by `quillctl demo`, started as the
// program starts on it.
struct ServerCopy;
struct Office {
    Office();
    Office(Office&&) noexcept;
    ~Office();
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Session> session;
    std::unique_ptr<ServerCopy> server;  // dropped after the session closes
    QString path() const;
};
Office copyOffice(const QString& source);

// "PROGRAM OFFICE_DIR OPERATION": a copy of the office and the operation, or
// nothing after the usage is written to stderr.
struct Invocation {
    Office office;
    QString operation;
};
std::optional<Invocation> officeAndOperation(const QStringList& args);

// One column's value, read as the type it is stored in: an integer read as
// text is converted first, work no report or run does.
struct ColumnValue {
    qint64 number = 0;
    QByteArray text;
};
ColumnValue readColumn(sqlite3_stmt* s, int column);
// The same without a copy: the integer, or the text's length in bytes.
qint64 touchColumn(sqlite3_stmt* s, int column);

// A bare connection on a snapshot of the program's two files.
class Bare {
  public:
    Bare(Database& source, const QString& dir);
    ~Bare();
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    void exec(const QByteArray& sql);
    // A prepared statement, reset and ready to bind.
    sqlite3_stmt* st(const char* sql);
    void run(sqlite3_stmt* s);
    // The first column of the statement's first row.
    qint64 integer(const char* sql);
    qint64 lastId() const { return sqlite3_last_insert_rowid(db_); }
    sqlite3* handle() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
    // Keyed by the text's address: the floors pass string literals.
    std::vector<std::pair<const char*, sqlite3_stmt*>> cache_;
};

}  // namespace bench
