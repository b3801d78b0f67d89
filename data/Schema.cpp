/*
 * Turns table definitions into the SQLite statements that create, index and extend the tables, and
 * looks up definitions by name. Nothing is executed here: the functions return SQL text for the
 * caller to run. New and added columns get their type and default from the same helper, so both
 * routes give a column the same form. Amounts are whole cents and booleans 0 or 1, which the
 * defaults and the copy expressions have to respect.
 */
#include "data/Schema.h"

#include <QDate>

namespace {

// A string_view need not end in a zero byte, so its length is passed along.
QString qs(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString storageType(ColumnType type) {
    switch (type) {
        case ColumnType::AutoInc:
            return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case ColumnType::Integer:
        case ColumnType::Boolean:
        case ColumnType::Decimal2:
            return QStringLiteral("INTEGER");
        case ColumnType::Float:
            return QStringLiteral("REAL");
        case ColumnType::Text:
        case ColumnType::Date:
        case ColumnType::Memo:
            return QStringLiteral("TEXT");
    }
    // Reached only by a value outside the enum; without a default label the compiler can warn when
    // a new column type is not handled above.
    return QStringLiteral("TEXT");
}

QString columnSql(const ColumnDef& c) {
    QString sql = schema_sql::quoted(c.name) + QLatin1Char(' ') + storageType(c.type);
    const QString literal = schema_sql::defaultLiteral(c);
    if (!literal.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + literal;
    return sql;
}

// The trigger fires after the row is stored and writes the shortened text back. The UPDATE it
// makes may fire the update trigger in turn, but by then every text fits and the WHEN condition is
// false. A NULL text gives a NULL condition and stays NULL.
QString widthTrigger(const TableDef& t, const char* event) {
    QStringList conditions;
    QStringList cuts;
    for (const ColumnDef& c : t.columns) {
        if (c.type != ColumnType::Text)
            continue;
        const QString col = schema_sql::quoted(c.name);
        conditions << QStringLiteral("length(NEW.%1) > %2").arg(col).arg(c.width);
        cuts << QStringLiteral("%1 = substr(%1, 1, %2)").arg(col).arg(c.width);
    }
    if (cuts.isEmpty())
        return {};
    const QString table = schema_sql::quoted(t.name);
    // The schema goes on the trigger's name only, because SQLite takes no qualified table name in
    // an UPDATE inside a trigger.
    return QStringLiteral(
               "CREATE TRIGGER IF NOT EXISTS %1.\"%2_width_%3\" AFTER %4 ON %5 WHEN %6 BEGIN "
               "UPDATE %5 SET %7 WHERE rowid = NEW.rowid; END")
        .arg(t.schema(), qs(t.name), QString::fromLatin1(event).toLower(),
             QString::fromLatin1(event), table, conditions.join(QStringLiteral(" OR ")),
             cuts.join(QStringLiteral(", ")));
}

}  // namespace

QString TableDef::schema() const {
    return store == Store::System ? QStringLiteral("sys") : QStringLiteral("main");
}

// Matches the exact case, unlike findTable(). The pointer leads into this table's own column list,
// and is null for an unknown name.
const ColumnDef* TableDef::column(std::string_view columnName) const {
    for (const ColumnDef& c : columns) {
        if (c.name == columnName)
            return &c;
    }
    return nullptr;
}

const TableDef* findTable(const QString& name) {
    // Rules look a width up on every save: compared in place, without a copy per table.
    for (const TableDef& t : allTables()) {
        const QLatin1StringView tableName(t.name.data(), qsizetype(t.name.size()));
        if (name.size() == tableName.size() &&
            QString::compare(name, tableName, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

namespace schema_sql {

// The quotes let a reserved word serve as a name. The identifier is inserted as it is, so it must
// not contain a double quote.
QString quoted(std::string_view identifier) {
    return QLatin1Char('"') + qs(identifier) + QLatin1Char('"');
}

QString defaultLiteral(const ColumnDef& c) {
    // An empty result tells columnSql() to leave the DEFAULT clause out.
    if (!c.defaultText)
        return {};
    const QString text = QString::fromLatin1(c.defaultText);
    switch (c.type) {
        case ColumnType::Boolean:
            return text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0
                       ? QStringLiteral("1")
                       : QStringLiteral("0");
        case ColumnType::Integer:
            return QString::number(text.toLongLong());
        case ColumnType::Decimal2: {
            // Works on the digits, avoiding floating point: "10.00" gives 10 and "00", so 1000
            // cents; "2.5" has its fraction padded to "50", so 250; "10" has no second part, which
            // pads to "00", so 1000. Digits after the second are dropped.
            const QStringList parts = text.split(QLatin1Char('.'));
            const qint64 whole = parts.value(0).toLongLong();
            const qint64 frac =
                parts.value(1).leftJustified(2, QLatin1Char('0')).left(2).toLongLong();
            return QString::number(whole * 100 + (whole < 0 ? -frac : frac));
        }
        case ColumnType::Float:
            return QString::number(text.toDouble());
        default:
            return QLatin1Char('\'') +
                   QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
                   QLatin1Char('\'');
    }
}

// The physical name may differ from the definition's, so a table can be built beside the existing
// one. The indexes and triggers use the definition's name and can be made only once the table
// bears it.
QString createTable(const TableDef& t, const QString& physicalName) {
    QStringList cols;
    for (const ColumnDef& c : t.columns)
        cols << columnSql(c);
    // STRICT: a value of the wrong type is refused instead of stored, so a
    // fraction can never sit in a money, rate or area column.
    return QStringLiteral("CREATE TABLE %1.\"%2\" (%3) STRICT")
        .arg(t.schema(), physicalName, cols.join(QStringLiteral(", ")));
}

// The type is tested per value because a table that is not strict can hold any type in any column.
// Nothing is scaled, so amounts must already be in cents: 1250.5 becomes 1251, the text ' 12 '
// becomes 12, and a blob in a number column becomes NULL.
QString copiedValue(const ColumnDef& c) {
    const QString col = quoted(c.name);
    switch (c.type) {
        case ColumnType::AutoInc:
            // Copied untouched, so rows keep their record numbers and references to them stay
            // valid.
            return col;
        case ColumnType::Integer:
        case ColumnType::Boolean:
        case ColumnType::Decimal2:
            // A fraction of a cent rounds half away from zero, as Dec2 does.
            return QStringLiteral(
                       "CASE typeof(%1) WHEN 'real' THEN CAST(round(%1) AS INTEGER) "
                       "WHEN 'text' THEN CAST(nullif(trim(%1), '') AS INTEGER) "
                       "WHEN 'blob' THEN NULL ELSE %1 END")
                .arg(col);
        case ColumnType::Float:
            return QStringLiteral(
                       "CASE typeof(%1) WHEN 'text' THEN CAST(nullif(trim(%1), '') AS REAL) "
                       "WHEN 'blob' THEN NULL ELSE %1 END")
                .arg(col);
        case ColumnType::Text:
        case ColumnType::Date:
        case ColumnType::Memo:
            break;
    }
    // Numbers pass through here and the strict TEXT column converts them; a blob would be refused,
    // hence the cast.
    return QStringLiteral("CASE typeof(%1) WHEN 'blob' THEN CAST(%1 AS TEXT) ELSE %1 END").arg(col);
}

// Index names are shared across a whole SQLite database, so the table's name in front keeps
// equally named indexes of two tables apart.
QString indexName(const TableDef& t, const IndexDef& index) {
    return QStringLiteral("%1_%2").arg(qs(t.name), qs(index.name));
}

// IF NOT EXISTS makes the statements repeatable, but it also keeps an existing index or trigger as
// it is: a changed width takes effect only after the old trigger is dropped.
QStringList createIndexesAndTriggers(const TableDef& t) {
    QStringList sql;
    for (const IndexDef& index : t.indexes) {
        // The row number index is the table's primary key itself.
        if (index.columns.size() == 1 && index.columns.front() == "record")
            continue;
        QStringList cols;
        for (std::string_view c : index.columns)
            cols << quoted(c);
        sql << QStringLiteral("CREATE INDEX IF NOT EXISTS %1.\"%2\" ON %3 (%4)")
                   .arg(t.schema(), indexName(t, index), quoted(t.name),
                        cols.join(QStringLiteral(", ")));
    }
    for (const char* event : {"INSERT", "UPDATE"}) {
        const QString trigger = widthTrigger(t, event);
        if (!trigger.isEmpty())
            sql << trigger;
    }
    return sql;
}

// Existing rows read the declared default, or NULL without one. SQLite cannot add a primary key
// this way, so an AutoInc column has to be there from the table's creation.
QString addColumn(const TableDef& t, const ColumnDef& c) {
    return QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3")
        .arg(t.schema(), quoted(t.name), columnSql(c));
}

}  // namespace schema_sql
