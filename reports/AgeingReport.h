#pragma once

#include "reports/ReportCriteria.h"
#include "reports/ReportRows.h"

class Database;

// The ageing analysis as at the cut-off date (the criteria's ending date):
// one row per settlement group that is still owed, by client code, debtor
// code and settled reference, its sum in the column of its age. With
// omitNegativeBalances, debtors whose balance at the cut-off is 0.00 or less
// are left out even when one of their bills is open.
FamilyRows ageingFamily(Database& db, const ReportCriteria& criteria);
