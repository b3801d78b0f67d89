#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// The families a report code belongs to: each prepares its rows its own way.
enum class ReportFamily { ClientReports, DebtorReports, Reminders, Documents };

// How the dialog asks for dates: not at all, a period, or one date with its own caption.
enum class DateMode { None, Period, SingleDate, TwelveMonths };

// One row of the table of reports: what a report code prints, from where and
// to which file, and which groups of the report dialog it shows.
struct ReportDefinition {
    qint64 code;
    QString caption;       // the dialog's title: "Print Client List"
    QString query;         // the stored query the rows come from: "qryClist"
    QString pipeline;      // the name templates read the rows by: "pDbclist"
    QString templateFile;  // in the data directory: "repClist.rtm"
    QString pdfName;       // the suggested output file: "CLIENTS.PDF"
    QString key;           // repctrl.reportname of the run
    ReportFamily family;
    DateMode dates;
    QString dateCaption;   // the date group's caption where it differs from "Dates"
    QString rangeCaption;  // the first code group's caption
    bool debtorRange;      // the debtor code group is shown
    bool separatePage;     // the "Separate Page" box is shown
    int lookupKind;        // the pick list of the first code group
};

const std::vector<ReportDefinition>& reportDefinitions();
// nullptr for a code that is no report.
const ReportDefinition* findReport(qint64 code);

// Every template the program ships, the circular letter included.
QStringList shippedTemplateNames();
