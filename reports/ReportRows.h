#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <utility>
#include <vector>

class Query;
class Database;

// How a field is shown: money "#,0.00;-#,0.00", dates dd/mm/yyyy.
enum class FieldType { Text, Money, Date, Boolean, Integer, Real };

struct ReportField {
    QString name;
    FieldType type;
};

// A set of rows read through one pipeline, typed as stored: money as Money,
// dates as QDate, flags as bool. Templates and the CSV writer format them.
struct ReportRows {
    std::vector<ReportField> fields;
    std::vector<std::vector<QVariant>> rows;

    bool empty() const { return rows.empty(); }
    // -1 when the rows have no such field.
    int fieldIndex(const QString& name) const;
};

// Rows read beside the report's own: each row of the report (and each group)
// carries the companion row whose key fields hold the same values, under the
// companion's pipeline name, as {{#pDbsumos}}{{os}}{{/pDbsumos}}.
struct CompanionRows {
    QStringList keys;
    ReportRows rows;
};

// What one family's preparation hands the engine: the rows in print order,
// the title and any further report-control columns it fills (column, value),
// and the companions. The companions a template reads are these rows, not
// the shared tables they are also written to, so that a print never shows
// another workstation's figures.
struct FamilyRows {
    QString title;
    ReportRows rows;
    std::vector<std::pair<QString, QVariant>> control;
    std::map<QString, CompanionRows> companions;
};

using FieldTypes = QHash<QString, FieldType>;

// The types of a stored table's columns, by column name.
FieldTypes tableFieldTypes(const QString& table);

// Every row the query still has, each column typed by `types` (text when not listed).
ReportRows readRows(Query& query, const FieldTypes& types);

// Makes the rows the whole content of a shared table whose columns are named
// as the rows' fields, in one transaction.
void replaceTableRows(Database& db, const QString& table, const ReportRows& rows);

// One row of a table found by a key column, or no rows.
ReportRows readTableRow(Database& db, const QString& table, const QString& keyColumn,
                        const QVariant& key);
