#pragma once

#include "reports/ReportCriteria.h"
#include "reports/ReportRows.h"

class Database;

// The month's debtors' ledger rows up to the date `criteria.to`, by client and
// debtor, each debtor's led by one "*Arrears B/F" row dated the first of the
// month with everything before it. Writes `sumos` (every row replaced) with
// each debtor's five totals and what remains outstanding, in one transaction,
// and hands the same rows back as the "pDbsumos" companion keyed on clcode
// and drcode.
FamilyRows outstandingRows(Database& db, const ReportCriteria& criteria);

// The bucket of `sumos` a transaction type counts into.
enum class OutstandingBucket { BroughtForward, Bills, Receipts, CreditNotes, DebitNotes };
OutstandingBucket outstandingBucket(const QString& trantype);
