#pragma once

#include "reports/ReportPreparation.h"

#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;

// A template is HTML with Mustache tags. It reads the rows of its report
// under the pipeline's name ({{#pDbbill}}...{{/pDbbill}}), the preferences
// as {{pDbprefer.coname}} and the report control row as {{pDbrepctrl.str1}};
// every value is HTML-escaped unless written {{{like this}}}. Amounts read
// "#,0.00;-#,0.00" and dates dd/mm/yyyy. It is rendered in three passes:
//   {{#pageHeader}}...{{/pageHeader}} and {{#pageFooter}}...{{/pageFooter}}
//       repeat on every page, with {{page}} and {{pages}};
//   {{#body}}...{{/body}} is the report itself: its header, its rows, and
//       {{#summary}} (sums over every row, {{count}}) at the end.
// Meta tags in the template set the page and the grouping:
//   <meta name="page-size" content="A4">           Letter unless given
//   <meta name="page-margins" content="12.7">      millimetres on every side
//   <meta name="page-orientation" content="landscape">
//   <meta name="group-by" content="clcode">        {{#groups}} holds one entry per
//       run of rows with the same value: the first row's fields, {{#rows}}, {{first}},
//       {{newPage}} (not first, and the report asks for a page per group) and {{#sum}};
//       "clcode drcode" nests: each client's group holds {{#groups}} of its debtors
//   <meta name="sum" content="amt detamt">         the amounts summed in groups and summary
// A block styled "page-break-before: always" starts a new page.
struct TemplatePage {
    bool a4 = false;  // else US Letter
    double marginMm = 12.7;
    bool landscape = false;
    QStringList groupBy;  // outermost first
    QStringList sums;
};
TemplatePage templatePage(const QString& templateText);

// The template filled for one pass, as HTML; throws Refusal when the
// template is no valid Mustache text.
enum class TemplatePass { Body, PageHeader, PageFooter };
QString renderPass(const QString& templateText, const PreparedReport& report, TemplatePass pass,
                   int page = 1, int pages = 1);

// An entry of the preview's outline: the paragraph a template marks with
// <a name="outline1"> (to "outline3" for deeper levels) and the page it is
// printed on, counted from 0.
struct OutlineEntry {
    int level;
    QString title;
    int page;
};

struct PaintedReport {
    int pages = 0;
    std::vector<OutlineEntry> outline;
};

// Lays the report out and paints it page by page on a device set to the
// template's page layout (a PDF writer or a printer at 96 dots per inch).
PaintedReport paintReport(const QString& templateText, const PreparedReport& report,
                          QPagedPaintDevice& device);

// Writes the report as a PDF file, as writeReportPdf, with its outline.
PaintedReport renderReportPdf(const QString& templateText, const PreparedReport& report,
                              const QString& fileName);

// Writes the report as a PDF file with real, searchable text and embedded fonts.
// Throws Refusal when the file cannot be written.
int writeReportPdf(const QString& templateText, const PreparedReport& report,
                   const QString& fileName);
