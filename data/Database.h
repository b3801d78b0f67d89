#pragma once

#include "data/Query.h"
#include "data/SqlParams.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class Statement;

// The one connection to the office's store, on whichever engine keeps it: the
// embedded files of a data directory or a database server. Every statement
// names its parameters (":name") and gets them bound, never pasted in.
class Database {
  public:
    enum class Engine { Embedded, Server };

    Database() = default;
    virtual ~Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    virtual Engine engine() const = 0;
    // Where the store is, as messages name it: a file or a server's address
    // (without its password).
    virtual QString location() const = 0;

    // One select statement, bound and ready to step. Every parameter passed
    // must be one the statement names and every one it names must be passed.
    virtual Query query(const QString& sql, const SqlParams& params = {}) = 0;
    // A select whose rows may be many (a whole ledger), read once from first
    // to last. Inside a transaction a server sends them in batches while the
    // caller reads, instead of all of them before the first.
    virtual Query stream(const QString& sql, const SqlParams& params = {}) {
        return query(sql, params);
    }
    // One or more statements separated by ";"; each gets the parameters it names.
    // A parameter that no statement names, or a statement parameter left
    // unbound, is an error; so is a double (money binds as Money).
    // Returns the number of rows changed by all of them.
    virtual int execute(const QString& sql, const SqlParams& params = {}) = 0;
    // One write whose count of changed rows nobody reads, or a lock taken
    // until the transaction ends. Inside a transaction a server may get it
    // together with the statements after it, so a run does not wait for an
    // answer per ledger row; a failure then shows at the next statement that
    // waits for one, at the latest the commit, and undoes the transaction as
    // any failure does.
    virtual void executeQueued(const QString& sql, const SqlParams& params = {}) {
        execute(sql, params);
    }
    // First column of the first row, or an invalid variant when there is no row.
    QVariant scalar(const QString& sql, const SqlParams& params = {});

    // The row number given to the last row inserted on this connection.
    virtual qint64 lastInsertId() = 0;
    // Runs one INSERT of a row into a table keyed by "record" and returns the
    // record the row was given, in one exchange with a server.
    virtual qint64 insertRecord(const QString& sql, const SqlParams& params) = 0;
    virtual bool inTransaction() const = 0;
    bool tableExists(const QString& name) const { return !schemaOf(name).isEmpty(); }
    // "main" or "sys" for an existing table, empty when it does not exist.
    virtual QString schemaOf(const QString& name) const = 0;
    virtual QStringList columnsOf(const QString& table) const = 0;

    // Used by Query to give its statement back.
    virtual void release(const QString& sql, Statement* stmt) = 0;

  protected:
    friend class Transaction;
    // Opens the outermost transaction, taking the store's write lock at once
    // so that two writers queue instead of failing half-way.
    virtual void begin() = 0;
    int transactionDepth_ = 0;
};
