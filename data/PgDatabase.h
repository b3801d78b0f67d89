#pragma once

#include "data/Database.h"
#include "data/StatementCache.h"

#include <QByteArray>
#include <cstddef>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

// The office kept on a PostgreSQL server. The business tables live in the
// database's public schema and the system tables in "sys", both on the
// search path, so statements name tables as they do on the embedded store.
class PgDatabase final : public Database {
  public:
    // `url` is a libpq connection URL; its password, if any, comes from the
    // URL, ~/.pgpass or the environment, and is never shown.
    explicit PgDatabase(const QString& url);
    ~PgDatabase() override;

    Engine engine() const override { return Engine::Server; }
    QString location() const override { return location_; }
    Query query(const QString& sql, const SqlParams& params = {}) override;
    Query stream(const QString& sql, const SqlParams& params = {}) override;
    int execute(const QString& sql, const SqlParams& params = {}) override;
    void executeQueued(const QString& sql, const SqlParams& params = {}) override;
    qint64 lastInsertId() override;
    qint64 insertRecord(const QString& sql, const SqlParams& params) override;
    bool inTransaction() const override;
    QString schemaOf(const QString& name) const override;
    QStringList columnsOf(const QString& table) const override;
    void release(const QString& sql, Statement* stmt) override;

    // The server's URL as given, for the server's own tools (pg_dump).
    QString url() const { return url_; }
    // Whether the schema ("public" or "sys") has the index, and whether a
    // check constraint of the name exists; from the catalogue as read once.
    bool hasIndex(const QString& schema, const QString& name) const;
    bool hasCheck(const QString& name) const;

  private:
    void begin() override;
    class Prepared;
    class Cursor;
    struct Translated {
        QByteArray text;
        std::vector<QString> names;  // ":name" of $1, $2, ...
    };
    struct Bound;
    static Translated translateOne(const QString& sql);
    Prepared* acquire(const QString& sql);
    Bound bind(const Translated& text, const SqlParams& params, const QString& sql,
               std::vector<bool>* usedByAny) const;
    pg_result* run(const QByteArray& name, const Translated& text, const SqlParams& params,
                   const QString& sql, std::vector<bool>* usedByAny);
    pg_result* check(pg_result* result, const QString& sql) const;
    // Writes sent ahead stay in the connection's pipeline until a statement
    // needs an answer; their outcome is read then, the first failure thrown
    // (or, before a rollback, passed over).
    enum class Queued { Raise, Discard };
    void send(const QByteArray& name, const Translated& text, const Bound& bound,
              const QString& sql);
    void sendQueued(const QByteArray& name, const Translated& text, const SqlParams& params,
                    const QString& sql);
    pg_result* settle(Queued failures = Queued::Raise);
    Prepared* preparedFor(const QString& sql);
    void drop(const QByteArray& sql);
    void prefetch(Cursor* cursor, const QByteArray& fetch);
    pg_result* awaitPrefetch();
    void settlePrefetch();
    // The names of the office's tables, columns, indexes and checks, read at
    // once: the start-up check asks about every table and its columns, a
    // round trip each. Kept until this connection changes the schema: the
    // office's tables change only by the start-up check of this program,
    // which each workstation runs on its own connection.
    struct Catalogue;
    const Catalogue& catalogue() const;
    mutable std::unique_ptr<Catalogue> catalogue_;

    pg_conn* conn_ = nullptr;
    QString url_;
    QString location_;
    static constexpr std::size_t kMaxCachedStatements = 256;
    StatementCache cache_{kMaxCachedStatements};
    quint64 prepared_ = 0;
    std::vector<QString> queued_;  // the text of each write in the pipeline
    bool closing_ = false;
    quint64 cursors_ = 0;
    quint64 transactions_ = 0;       // transactions begun and savepoints undone
    Cursor* prefetching_ = nullptr;  // whose next batch is on its way
};
