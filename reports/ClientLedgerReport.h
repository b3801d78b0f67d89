#pragma once

#include "reports/ReportCriteria.h"
#include "reports/ReportRows.h"

class Database;

// The client ledger rows of the period, each client's led by one "*B/Forward"
// row (dated the starting date) holding everything before it, by client code
// then date. `bal` is each row's debit minus credit and `runbal` the client's
// balance after the row.
FamilyRows clientLedgerRows(Database& db, const ReportCriteria& criteria);
