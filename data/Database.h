#pragma once

#include "data/Query.h"
#include "data/SqlParams.h"
#include "data/StatementCache.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The one owner of SQLite. The main file holds the business tables; the system
// file is attached as "sys" so that statements see both as one database.
class Database {
  public:
    Database(const QString& mainFile, const QString& systemFile);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // One select statement, bound and ready to step. Every parameter passed
    // must be one the statement names and every one it names must be passed.
    Query query(const QString& sql, const SqlParams& params = {});
    // One or more statements separated by ";"; each gets the parameters it names.
    // A parameter that no statement names, or a statement parameter left
    // unbound, is an error; so is a double (money binds as Money).
    // Returns the number of rows changed by all of them.
    int execute(const QString& sql, const SqlParams& params = {});
    // First column of the first row, or an invalid variant when there is no row.
    QVariant scalar(const QString& sql, const SqlParams& params = {});

    qint64 lastInsertId() const;
    bool inTransaction() const;
    bool tableExists(const QString& name) const;
    // "main" or "sys" for an existing table, empty when it does not exist.
    QString schemaOf(const QString& name) const;
    QStringList columnsOf(const QString& table) const;

    // Called every `ops` virtual machine steps while a statement runs; returning
    // true interrupts the statement.
    void setProgressHandler(std::function<bool()> handler, int ops = 10000);
    void clearProgressHandler();

    QString mainFile() const { return mainFile_; }
    QString systemFile() const { return systemFile_; }
    sqlite3* handle() const { return db_; }

    // Used by Query to return its statement to the cache.
    void release(const QString& sql, sqlite3_stmt* stmt);
    [[noreturn]] void fail(const QString& what, const QString& sql) const;

  private:
    friend class Transaction;
    sqlite3_stmt* acquire(const QString& sql);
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
    int transactionDepth_ = 0;
};
