#pragma once

#include "data/Schema.h"

#include <QString>
#include <QStringList>

class Database;

// The tables of Schema.h as a PostgreSQL server keeps them: money and other
// whole numbers as bigint, dates as date, the row number an identity column,
// and each text cut to its width before it is stored, as the embedded store's
// triggers cut it, with a CHECK that no longer text is ever kept.
namespace server_schema {

// "public" for the business tables, "sys" for the system ones.
QString schemaOf(const TableDef& table);
QStringList createSchemas();
QString createTable(const TableDef& table);
QStringList createIndexesAndTriggers(const TableDef& table);
QString addColumn(const TableDef& table, const ColumnDef& column);
// The last row number given (one less than the first, before any).
qint64 sequenceOf(Database& db, const TableDef& table);
// Makes the next row number at least value + 1, above every stored one.
void raiseSequence(Database& db, const TableDef& table, qint64 value);
// What differs between the server's tables and the definitions: a missing
// column, index or width check. Empty when they agree.
QStringList differences(Database& db, const TableDef& table);

}  // namespace server_schema
