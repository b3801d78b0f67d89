#pragma once

#include "reports/ReportCriteria.h"
#include "reports/ReportRows.h"

class Database;

// The debtor statements as at the statement date: the ledger's rows of the
// date's month with the brought-forward row dated the first of it, and per
// debtor the balance spread over its ages (companion "pDbstmtage", keyed on
// client and debtor code). The ages are those of the whole history up to the
// statement date, the same walk as the ageing analysis, so a bill left unpaid
// for months shows its age on the statement. The spread is also written to
// stmtage, replacing the previous print's rows in one transaction.
FamilyRows debtorStatementFamily(Database& db, const ReportCriteria& criteria);
