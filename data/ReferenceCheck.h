#pragma once

#include <QString>

class Database;

// Whether another table still refers to the row `record` of the master table
// `kind` ("client", "account", "billitem", "ardata" or "proptype"). Other
// kinds are never referred to. Errors of the probing queries reach the caller.
bool isRecordInUse(Database& db, qint64 record, const QString& kind);
