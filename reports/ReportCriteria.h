#pragma once

#include "data/CodeRange.h"

#include <QDate>
#include <QString>

// What the operator chose for one print: code ranges (blank is the whole
// range), dates and options. Reports that take no dates ignore them.
struct ReportCriteria {
    QString clientFrom;
    QString clientTo;
    QString debtorFrom;
    QString debtorTo;
    QDate from;
    QDate to;
    bool separatePages = false;
    // The ageing analysis leaves out debtors who owe nothing at the cut-off.
    bool omitNegativeBalances = true;
    // Reminders go to the debtors due to pay by the reminder date's day of the
    // month for their whole balance, or else for what has been owed
    // `reminderDays` days or more; circulars go to every debtor marked for them.
    bool reminderDueDay = true;
    int reminderDays = 60;
    bool circulars = false;
};

// How a range end reads in a title: "Beginning" for "!!", "End" for "zz".
QString titleCode(const QString& rangeCode);

// The default period: the program date's month.
ReportCriteria defaultCriteria(const QDate& programDate);

// The reasons a pair of report dates is refused, field by field; empty when
// the date is fine. `startingLeft` says which field the operator just left.
struct ReportDateProblems {
    QString from;
    QString to;
};
ReportDateProblems reportDateProblems(const QDate& from, const QDate& to, bool startingLeft,
                                      const QDate& allowedFrom, const QDate& allowedTo);

// The output file as the dialog takes it: blank is the report's PDF name,
// double quotes go, and ".PDF" is added unless the text already holds it in
// upper case (so "report.pdf" becomes "report.pdf.PDF", as operators know it).
QString reportFileName(const QString& typed, const QString& pdfName);
