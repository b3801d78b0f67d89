/*
 * Reads one field of one row by a key, for any table and column the schema knows. Names cannot be
 * bound as SQL parameters, so they are checked against the schema and quoted, while the key is
 * bound as a value. Both public functions share the query and differ in what they return when no
 * row matches.
 */
#include "data/Lookup.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Schema.h"

namespace {

const TableDef& knownTable(const QString& name) {
    const TableDef* table = findTable(name);
    if (!table)
        throw DbError(QStringLiteral("Look-up in unknown table %1").arg(name));
    return *table;
}

QString knownColumn(const TableDef& table, const QString& name) {
    // Column names are matched in lower case, and the SQL gets the schema's own spelling.
    const QByteArray lower = name.toLower().toLatin1();
    const ColumnDef* column =
        table.column(std::string_view(lower.constData(), size_t(lower.size())));
    if (!column) {
        throw DbError(QStringLiteral("Look-up of unknown column %1.%2").arg(table.qname(), name));
    }
    return schema_sql::quoted(column->name);
}

Query lookupQuery(Database& db, const QString& tableName, const QString& keyColumn,
                  const QVariant& key, const QString& field) {
    const TableDef& table = knownTable(tableName);
    // Ordering by record makes the choice repeatable when several rows share the key.
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2.%3 WHERE %4 = :key ORDER BY record LIMIT 1")
            .arg(knownColumn(table, field), table.schema(), schema_sql::quoted(table.name),
                 knownColumn(table, keyColumn));
    return db.query(sql, {{QStringLiteral(":key"), key}});
}

}  // namespace

QString lookupText(Database& db, const QString& table, const QString& keyColumn,
                   const QVariant& key, const QString& field) {
    Query q = lookupQuery(db, table, keyColumn, key, field);
    return q.next() ? q.text(0) : QString();
}

// A stored -1 cannot be told from a missing row.
qint64 lookupInteger(Database& db, const QString& table, const QString& keyColumn,
                     const QVariant& key, const QString& field) {
    Query q = lookupQuery(db, table, keyColumn, key, field);
    return q.next() ? q.integer(0) : -1;
}
