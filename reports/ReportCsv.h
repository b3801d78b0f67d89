#pragma once

#include "reports/ReportRows.h"

#include <QString>

// The rows as a spreadsheet reads them: UTF-8, a header of the field names,
// amounts as plain decimals (1234.50), dates dd/mm/yyyy, a field quoted when
// it holds a comma, a quote, a line break or edge spaces; lines end CRLF.
QByteArray reportCsv(const ReportRows& rows);

// Throws Refusal when the file cannot be written.
void writeReportCsv(const ReportRows& rows, const QString& fileName);
