#pragma once

#include "reports/ReportCriteria.h"
#include "reports/ReportRows.h"

#include <array>

class Database;

// The twelve months of a fiscal year that starts in month `firstMonth` of
// `year`, each as its first day.
std::array<QDate, 12> fiscalMonths(int firstMonth, int year);

// The first day of the preferences' fiscal year: the date the income and
// expenses report offers.
QDate fiscalYearStart(Database& db);

// Per client, one row per income account and then per expense account (only
// accounts included in the summary, `section` naming which), with the twelve months of the fiscal
// year of the preferences as mon1..mon12 and their total as monttl, each
// credit minus debit. The month labels go to sstr1..sstr12 of the report
// control row and `criteria.to`, the date the operator gave, to repdate.
FamilyRows incomeExpensesRows(Database& db, const ReportCriteria& criteria);
