#pragma once

#include "reports/ReportCriteria.h"
#include "reports/ReportRows.h"

#include <QDate>

class Database;
struct DebtorLedger;

// The debtors' ledger: per debtor (client code, then debtor code) a
// "*B/Forward" row dated the starting date with the sum of the rows before
// it, when there are any, then the period's rows by date.
FamilyRows debtorLedgerFamily(Database& db, const ReportCriteria& criteria);

// The fields of the ledger's rows, which the debtor statement prints too.
ReportRows ledgerListingFields();
// Appends the debtor's brought-forward row and its rows from `from` on.
void appendLedgerListing(ReportRows& rows, const DebtorLedger& debtor, const QDate& from);
