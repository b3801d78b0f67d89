#pragma once

#include "reports/ReportCriteria.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportRows.h"

#include <QDate>
#include <QString>
#include <map>

class Database;

inline const QString kNoReportData = QStringLiteral("No data available within criteria selected");

// One print of a report code with the operator's criteria.
struct ReportRequest {
    qint64 code = 0;
    ReportCriteria criteria;
    QDate programDate;
    QString companyName;
};

// Everything a template reads: the final rows under the report's pipeline
// name, the preferences (pDbprefer), the report control row (pDbrepctrl) and
// the companions positioned on each row.
struct PreparedReport {
    const ReportDefinition* definition = nullptr;
    std::map<QString, ReportRows> pipelines;
    std::map<QString, CompanionRows> companions;

    const ReportRows& rows() const { return pipelines.at(definition->pipeline); }
};

// The template a print reads: the report's own, or for the reminders the
// circular when circulars are chosen.
QString templateFileOf(const ReportDefinition& def, const ReportCriteria& criteria);

// Writes the report control row of the run and reads the final rows, in the
// order the template prints them. Throws Refusal for a code it cannot
// prepare and, with kNoReportData, when no row meets the criteria.
PreparedReport prepareReport(Database& db, const ReportRequest& request);
// The same without the refusal of an empty result, for the designer, whose
// fields are there with or without rows.
PreparedReport prepareReportRows(Database& db, const ReportRequest& request);
