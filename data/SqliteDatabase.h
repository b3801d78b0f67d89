#pragma once

#include "data/Database.h"
#include "data/StatementCache.h"

#include <cstddef>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The embedded store: the main file holds the business tables; the system
// file is attached as "sys" so that statements see both as one database.
class SqliteDatabase final : public Database {
  public:
    SqliteDatabase(const QString& mainFile, const QString& systemFile);
    ~SqliteDatabase() override;

    Engine engine() const override { return Engine::Embedded; }
    QString location() const override { return mainFile_; }
    Query query(const QString& sql, const SqlParams& params = {}) override;
    int execute(const QString& sql, const SqlParams& params = {}) override;
    qint64 lastInsertId() override;
    qint64 insertRecord(const QString& sql, const SqlParams& params) override;
    bool inTransaction() const override;
    QString schemaOf(const QString& name) const override;
    QStringList columnsOf(const QString& table) const override;
    // Called every `ops` virtual machine steps while a statement runs;
    // returning true interrupts the statement.
    void setProgressHandler(std::function<bool()> handler, int ops = 10000);
    void clearProgressHandler();
    void release(const QString& sql, Statement* stmt) override;

    QString mainFile() const { return mainFile_; }
    QString systemFile() const { return systemFile_; }
    // For the embedded store's own tools: page copies, authorizers, limits.
    sqlite3* handle() const { return db_; }

  private:
    void begin() override;
    class Prepared;
    Prepared* acquire(const QString& sql);
    [[noreturn]] void fail(const QString& what, const QString& sql) const;
    // Binds the parameters the statement names and refuses one it leaves
    // unbound or a floating value; returns how many of the params it used.
    std::size_t bind(sqlite3_stmt* stmt, const SqlParams& params, const QString& sql);
    // Refuses the first of the params that the statement does not name.
    static void refuseUnnamed(sqlite3_stmt* stmt, const SqlParams& params, const QString& sql);
    void refuseUnknown(const SqlParams& params, const QString& sql) const;
    void runRaw(const char* sql);
    // Binds and runs; with no `usedByAny` every param must be used, checked
    // before the statement runs.
    int step(sqlite3_stmt* stmt, const SqlParams& params, const QString& sql,
             std::vector<bool>* usedByAny);
    static int progressTrampoline(void* self);

    sqlite3* db_ = nullptr;
    QString mainFile_;
    QString systemFile_;
    static constexpr std::size_t kMaxCachedStatements = 256;
    StatementCache cache_{kMaxCachedStatements};
    std::function<bool()> progress_;
};

// The embedded store behind `db`, for work only its files can do; a DbError
// names the work when the office is kept on a server.
SqliteDatabase& embeddedStore(Database& db, const char* work);
