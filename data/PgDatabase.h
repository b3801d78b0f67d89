#pragma once

#include "data/Database.h"
#include "data/StatementCache.h"

#include <QByteArray>
#include <cstddef>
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
    int execute(const QString& sql, const SqlParams& params = {}) override;
    qint64 lastInsertId() override;
    bool inTransaction() const override;
    QString schemaOf(const QString& name) const override;
    QStringList columnsOf(const QString& table) const override;
    void release(const QString& sql, Statement* stmt) override;

    // The server's URL as given, for the server's own tools (pg_dump).
    QString url() const { return url_; }

  private:
    void begin() override;
    class Prepared;
    struct Translated {
        QByteArray text;
        std::vector<QString> names;  // ":name" of $1, $2, ...
    };
    Prepared* acquire(const QString& sql);
    pg_result* run(const QByteArray& name, const Translated& text, const SqlParams& params,
                   const QString& sql, std::vector<bool>* usedByAny);
    pg_result* check(pg_result* result, const QString& sql) const;

    pg_conn* conn_ = nullptr;
    QString url_;
    QString location_;
    static constexpr std::size_t kMaxCachedStatements = 256;
    StatementCache cache_{kMaxCachedStatements};
    quint64 prepared_ = 0;
};
