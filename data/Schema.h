#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <string_view>
#include <vector>

enum class ColumnType { AutoInc, Integer, Text, Boolean, Date, Decimal2, Float, Memo };

// Which file a table lives in: the business tables in the main file, the
// preferences, module lists and users in the system file.
enum class Store { Main, System };

struct ColumnDef {
    std::string_view name;
    ColumnType type;
    int width;                // declared width of text columns, else 0
    const char* defaultText;  // as declared ("True", "10.00", "SQ FT"); nullptr = none
};

struct IndexDef {
    std::string_view name;
    std::vector<std::string_view> columns;
};

struct TableDef {
    std::string_view name;
    std::string_view description;
    Store store;
    int lastAutoInc;  // the first row added after creation gets this plus one
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;

    QString qname() const { return QString::fromLatin1(name.data(), qsizetype(name.size())); }
    QString schema() const;  // "main" or "sys"
    const ColumnDef* column(std::string_view columnName) const;
};

// Every table of the system, in the order they are created at start-up.
const std::vector<TableDef>& allTables();
const TableDef* findTable(const QString& name);

namespace schema_sql {
QString quoted(std::string_view identifier);
// SQL literal for a declared default in the column's storage type.
QString defaultLiteral(const ColumnDef& column);
QString createTable(const TableDef& table, const QString& physicalName);
// The indexes and the triggers that cut text to its width, for a created table.
QStringList createIndexesAndTriggers(const TableDef& table);
QString indexName(const TableDef& table, const IndexDef& index);
// The column's value as a copy into the table's strict form can hold it: a
// fraction in an integer column is rounded, blank text in a number column
// becomes NULL.
QString copiedValue(const ColumnDef& column);
QString addColumn(const TableDef& table, const ColumnDef& column);
}  // namespace schema_sql
