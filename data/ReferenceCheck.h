#pragma once

#include "data/MasterTable.h"

#include <QtGlobal>

class Database;

// Whether another table still refers to the row `record` of the master table
// of `kind`. Errors of the probing queries reach the caller.
bool isRecordInUse(Database& db, qint64 record, MasterTable kind);
