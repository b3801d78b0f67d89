/*
 * Supplies the small rules around a report's options: the default period, the wording of range
 * ends, the checks on dates and the output file name. The functions share no state, and problems
 * are returned as text rather than thrown.
 */
#include "reports/ReportCriteria.h"

#include "data/DateUtil.h"

QString titleCode(const QString& rangeCode) {
    if (rangeCode == QLatin1String("!!"))
        return QStringLiteral("Beginning");
    if (rangeCode == QLatin1String("zz"))
        return QStringLiteral("End");
    return rangeCode;
}

// Only the dates are set; the blank ranges and the options keep the values declared in
// ReportCriteria.
ReportCriteria defaultCriteria(const QDate& programDate) {
    ReportCriteria c;
    c.from = firstOfMonth(programDate);
    c.to = endOfMonth(programDate);
    return c;
}

namespace {

// Both limits are themselves allowed, and an invalid limit leaves that side open.
QString outsideAllowed(const QDate& d, const QDate& allowedFrom, const QDate& allowedTo) {
    if ((allowedFrom.isValid() && d < allowedFrom) || (allowedTo.isValid() && d > allowedTo))
        return QStringLiteral("Date is not within the allowed entry date range");
    return {};
}

}  // namespace

// The checks run in stages, and the first stage to find a problem ends the run: blanks, then
// order, then the allowed range. A reversed pair is reported on one field only, the one
// startingLeft points to.
ReportDateProblems reportDateProblems(const QDate& from, const QDate& to, bool startingLeft,
                                      const QDate& allowedFrom, const QDate& allowedTo) {
    const QString blank = QStringLiteral("Date cannot be blank");
    ReportDateProblems p;
    if (!from.isValid() || !to.isValid()) {
        p.from = from.isValid() ? QString() : blank;
        p.to = to.isValid() ? QString() : blank;
        return p;
    }
    if (to < from) {
        if (startingLeft)
            p.from =
                QStringLiteral("Starting date must be earlier than or equal to the ending date");
        else
            p.to = QStringLiteral("Ending date must be later than or equal to the starting date");
        return p;
    }
    p.from = outsideAllowed(from, allowedFrom, allowedTo);
    p.to = outsideAllowed(to, allowedFrom, allowedTo);
    return p;
}

QString reportFileName(const QString& typed, const QString& pdfName) {
    // Quotes go before the extension is looked for, so "JUNE.PDF" typed in quotes loses them and
    // gains nothing, while june becomes june.PDF.
    QString name = typed.trimmed().isEmpty() ? pdfName : typed;
    name.remove(QLatin1Char('"'));
    if (!name.contains(QLatin1String(".PDF")))
        name += QLatin1String(".PDF");
    return name.trimmed();
}
