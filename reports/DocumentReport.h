#pragma once

#include "reports/ReportRows.h"

#include <QString>
#include <QtGlobal>

class Database;

// The lines of the numbered documents of one print code (bills, receipts,
// credit notes, debit notes or interest debit notes) whose reference lies in
// the range, one row per line in reference order, with the debtor's address.
// Receipts and credit notes show the settled bill's reference as the line's
// description. Documents still waiting for their number ("?") never print.
ReportRows documentRows(Database& db, qint64 code, const QString& refFrom, const QString& refTo);

// The reference of a document of the print code's kind, empty when there is none.
QString documentReference(Database& db, qint64 code, qint64 record);
