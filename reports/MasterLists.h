#pragma once

#include "reports/ReportCriteria.h"
#include "reports/ReportRows.h"

class Database;

// Every column of the clients in the code range, ordered by code.
ReportRows clientListRows(Database& db, const ReportCriteria& criteria);
QString clientListTitle(const ReportCriteria& criteria);

// Every column of the debtors in the debtor range whose client lies in the
// client range, with the client's code and name, by client then debtor code.
ReportRows debtorListRows(Database& db, const ReportCriteria& criteria);
QString debtorListTitle(const ReportCriteria& criteria);
