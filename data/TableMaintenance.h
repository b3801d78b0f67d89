#pragma once

#include "data/Schema.h"

#include "data/StartupFeedback.h"

#include <QStringList>

class Database;

// Creation, integrity check, repair and structure upgrade of the tables.
namespace table_maintenance {

// Creates every table that does not exist yet, seeding those created with rows.
// Returns the names created, in creation order. Existing tables are never altered.
QStringList createMissingTables(Database& db);
// Creates every table, empty, for an office copied in whole: no seed rows.
void createEmptyTables(Database& db);
// The table's row number counter: the last number given, as the engine
// keeps it (at least the highest row number stored).
qint64 sequenceOf(Database& db, const TableDef& table);
// Makes the next row number at least value + 1.
void raiseSequence(Database& db, const TableDef& table, qint64 value);

// The tables examined after a program version change, in order.
const QStringList& integrityList();

struct CheckReport {
    QStringList checked;
    QStringList repaired;
    QStringList failed;
};

CheckReport checkTables(Database& db, bool forceRepair, const StartupFeedback& feedback);

// Rebuilds one table from its definition, keeping its rows, its next row
// number and every column the definition knows.
void rebuildTable(Database& db, const QString& table);

// Adds the columns that later versions introduced to existing tables.
// Rebuilds every table made before the tables were strict, keeping its rows,
// indexes and next row number. Returns the tables it rebuilt.
QStringList makeTablesStrict(Database& db);
void upgradeStructure(Database& db, const StartupFeedback& feedback);

// Gives the users and module access tables of an older directory their seal
// column, sealing the rows found there.
void addMissingSeals(Database& db);

}  // namespace table_maintenance
