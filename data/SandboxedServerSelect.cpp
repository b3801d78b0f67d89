#include "data/SandboxedServerSelect.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/PgDialect.h"
#include "data/Schema.h"
#include "data/Transaction.h"

namespace sandboxed_select {

namespace {

QString viewOf(const QString& name) {
    return kViewSchema + QLatin1Char('.') + name;
}

bool timedOut(const DbError& e) {
    return e.message().contains(QStringLiteral("statement timeout"));
}

}  // namespace

QStringList serverViewStatements(const TableDef& table, const QString& name) {
    // The role is the cluster's, shared by every office on it; it can log in
    // nowhere and reads only what each office grants it.
    return {QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') "
                           "THEN CREATE ROLE %1 NOLOGIN; END IF; END $$")
                .arg(kServerRole),
            QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(kViewSchema),
            QStringLiteral("CREATE OR REPLACE VIEW %1 AS SELECT %2 FROM public.%3")
                .arg(viewOf(name), columnsAsWritten(table).join(QStringLiteral(", ")),
                     schema_sql::quoted(table.name)),
            QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(kViewSchema, kServerRole),
            QStringLiteral("GRANT SELECT ON %1 TO %2").arg(viewOf(name), kServerRole)};
}

bool serverViewReady(Database& db, const QString& name) {
    return db.scalar(
                 QStringLiteral("SELECT CASE WHEN to_regclass(:view) IS NULL OR NOT EXISTS "
                                "(SELECT 1 FROM pg_roles WHERE rolname = :role) THEN 0 "
                                "WHEN has_table_privilege(:role, :view, 'SELECT') THEN 1 ELSE 0 "
                                "END"),
                 {{":role", kServerRole}, {":view", viewOf(name)}})
               .toInt() == 1;
}

Result runOnServer(Database& db, const QString& condition, const Guard& guard) {
    Result result;
    // The embedded store's authorizer refuses recursion outright; the server
    // would only stop it at its time limit.
    if (pg_dialect::hasWord(condition, "recursive")) {
        result.stop = Stop::Refused;
        result.reason = QStringLiteral("a condition may not recurse");
        return result;
    }
    try {
        Transaction tx(db);
        db.execute(QStringLiteral("SET TRANSACTION READ ONLY"));
        db.execute(QStringLiteral("SET LOCAL ROLE %1").arg(kServerRole));
        db.execute(QStringLiteral("SET LOCAL statement_timeout = %1").arg(guard.maxMilliseconds));
        db.execute(QStringLiteral("SET LOCAL search_path = %1").arg(kViewSchema));
        // The condition goes on lines of its own, so a trailing "--" comment
        // cannot swallow the closing parenthesis.
        Query q = db.query(QStringLiteral("SELECT record FROM %1 WHERE (\n%2\n)")
                               .arg(viewOf(guard.name), condition));
        while (q.next()) {
            result.records.push_back(q.integer(0));
            if (guard.cancelled && guard.cancelled()) {
                result.records.clear();
                result.stop = Stop::Cancelled;
                return result;
            }
        }
    } catch (const DbError& e) {
        result.records.clear();
        result.stop = timedOut(e) ? Stop::TooMuchWork : Stop::Refused;
        result.reason = e.message();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace sandboxed_select
