#pragma once

#include <QtGlobal>

class Database;

// The master tables whose rows other tables refer to.
enum class RecordKind { Client, Account, BillItem, Debtor, PropertyType };

// Whether another table still refers to the row `record` of the master table
// of `kind`. Errors of the probing queries reach the caller.
bool isRecordInUse(Database& db, qint64 record, RecordKind kind);
