/*
 * Reads query results into ReportRows and writes such rows back to a table. The schema decides the
 * type of each field, and every cell is converted to that type while it is read, so later code can
 * go by the field type alone. readRows does this for any query; readTableRow adds the query and
 * the schema types for a single row.
 */
#include "reports/ReportRows.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "data/Transaction.h"

// Compares names exactly, letter case included, and returns the first match. Callers must check
// for -1 before using the result as an index.
int ReportRows::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == name)
            return int(i);
    }
    return -1;
}

namespace {

// Text and memo columns leave the switch and share the Text result at the end.
FieldType fieldTypeOf(ColumnType type) {
    switch (type) {
        case ColumnType::Decimal2:
            return FieldType::Money;
        case ColumnType::Date:
            return FieldType::Date;
        case ColumnType::Boolean:
            return FieldType::Boolean;
        case ColumnType::AutoInc:
        case ColumnType::Integer:
            return FieldType::Integer;
        case ColumnType::Float:
            return FieldType::Real;
        case ColumnType::Text:
        case ColumnType::Memo:
            break;
    }
    return FieldType::Text;
}

QVariant typedValue(const Query& q, int column, FieldType type) {
    // NULL stays an invalid value, so a missing amount can be told from 0.00. A Boolean has no
    // third state and reads as false.
    if (q.isNull(column))
        return type == FieldType::Boolean ? QVariant(false) : QVariant();
    switch (type) {
        case FieldType::Money:
            return QVariant::fromValue(q.money(column));
        case FieldType::Date:
            return q.date(column);
        case FieldType::Boolean:
            return q.boolean(column);
        case FieldType::Integer:
            return q.integer(column);
        case FieldType::Real:
            return q.real(column);
        case FieldType::Text:
            break;
    }
    return q.text(column);
}

}  // namespace

FieldTypes tableFieldTypes(const QString& table) {
    FieldTypes types;
    // An unknown table gives an empty map, and readRows then treats its columns as Text.
    if (const TableDef* def = findTable(table)) {
        for (const ColumnDef& c : def->columns)
            types.insert(QString::fromLatin1(c.name.data(), qsizetype(c.name.size())),
                         fieldTypeOf(c.type));
    }
    return types;
}

ReportRows readRows(Query& query, const FieldTypes& types) {
    ReportRows result;
    for (int c = 0; c < query.columnCount(); ++c) {
        const QString name = query.columnName(c);
        // A column missing from types, such as a computed one, is read as Text. The fields are
        // filled before the first row, so fieldIndex works on an empty result too.
        result.fields.push_back({name, types.value(name, FieldType::Text)});
    }
    while (query.next()) {
        std::vector<QVariant> row;
        row.reserve(result.fields.size());
        for (size_t c = 0; c < result.fields.size(); ++c)
            row.push_back(typedValue(query, int(c), result.fields[c].type));
        result.rows.push_back(std::move(row));
    }
    return result;
}

// Names cannot be bound as parameters, so they are quoted into the text. The table needs a record
// column for the order; no match gives fields without rows.
ReportRows readTableRow(Database& db, const QString& table, const QString& keyColumn,
                        const QVariant& key) {
    Query q = db.query(QStringLiteral("SELECT * FROM %1 WHERE %2=:key ORDER BY record LIMIT 1")
                           .arg(schema_sql::quoted(table.toStdString()),
                                schema_sql::quoted(keyColumn.toStdString())),
                       {{":key", key}});
    return readRows(q, tableFieldTypes(table));
}

void replaceTableRows(Database& db, const QString& table, const ReportRows& rows) {
    QStringList columns, names;
    for (const ReportField& f : rows.fields) {
        columns << f.name;
        names << QLatin1Char(':') + f.name;
    }
    // Each field name doubles as its parameter name: fields code and amt give (code, amt) and
    // (:code, :amt).
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")));
    // Delete and inserts share one transaction, so the old rows are not lost when an insert fails.
    // With no rows to insert, the table ends up empty.
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM %1").arg(table));
    // One parameter list is reused; each row overwrites every slot, so a row must hold a value for
    // each field, in field order.
    SqlParams params(names.size());
    for (const std::vector<QVariant>& row : rows.rows) {
        for (qsizetype i = 0; i < names.size(); ++i)
            params[size_t(i)] = {names[i], row[size_t(i)]};
        db.executeQueued(insert, params);
    }
    tx.commit();
}
