/*
 * Converts dates between QDate and text, and judges dates that a user typed. An invalid QDate
 * stands for no date throughout: it formats as an empty text, and text that cannot be read becomes
 * one. EnteredDate keeps blank apart from unreadable, so that each gets its own message.
 */
#include "data/DateUtil.h"

#include "data/PreferencesStore.h"
#include "data/TextUtil.h"

#include <QLocale>
#include <QStringList>

namespace {

bool hasDateShape(const QString& text) {
    if (text.size() != 10)
        return false;
    // Positions of the day and month digits; the last four characters are left to isDateText.
    for (int i : {0, 1, 3, 4}) {
        if (!isAsciiDigit(text[i]))
            return false;
    }
    return text[2] == QLatin1Char('/') && text[5] == QLatin1Char('/');
}

bool isDigits(const QString& text, qsizetype fewest, qsizetype most) {
    if (text.size() < fewest || text.size() > most)
        return false;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// Two-digit years fall in 1950-2049.
int windowedYear(const QString& year) {
    const int value = year.toInt();
    if (year.size() != 2)
        return value;
    // 49 becomes 2049 and 50 becomes 1950.
    return value >= 50 ? 1900 + value : 2000 + value;
}

}  // namespace

QString monthName(int month, const QString& language) {
    if (month < 1 || month > 12)
        return {};
    // Any language other than "eng", in either case, gives Malay names.
    const QLocale locale(language.toLower() == QLatin1String("eng") ? QLocale::English
                                                                    : QLocale::Malay);
    return locale.standaloneMonthName(month, QLocale::LongFormat);
}

QDate firstOfMonth(QDate date) {
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate endOfMonth(QDate date) {
    return date.isValid() ? QDate(date.year(), date.month(), date.daysInMonth()) : QDate();
}

bool isLeapYear(int year) {
    return QDate::isLeapYear(year);
}

int daysInYear(QDate date) {
    return date.daysInYear();
}

QString sqlDate(QDate date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

bool isDateText(const QString& text) {
    if (!hasDateShape(text))
        return false;
    // The year is compared as text: the range is the only check it gets.
    const QString year = text.mid(6);
    return year >= QLatin1String("1980") && year <= QLatin1String("2999");
}

QString displayDate(QDate date) {
    // A fixed format, never the workstation's regional one.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate parseDisplayDate(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    const QString day = parts[0].trimmed();
    const QString month = parts[1].trimmed();
    const QString year = parts[2].trimmed();
    // A year has two or four digits; three would fit neither the window nor a full year. "1/2/24"
    // is read as 1 February 2024.
    if (!isDigits(day, 1, 2) || !isDigits(month, 1, 2) || !isDigits(year, 2, 4) || year.size() == 3)
        return {};
    const QDate date(windowedYear(year), month.toInt(), day.toInt());
    // Digits alone do not make a date: 31/02/2024 is refused here.
    if (!date.isValid() || date < earliestDate() || date > latestDate())
        return {};
    return date;
}

EnteredDate enteredDate(const QString& text) {
    // Slashes and spaces alone count as blank; the first other character sends the whole text to
    // the parser.
    for (const QChar c : text) {
        if (c != QLatin1Char('/') && !c.isSpace())
            return {false, parseDisplayDate(text)};
    }
    return {true, QDate()};
}

EnteredDate enteredDate(QDate date) {
    return {!date.isValid(), date};
}

QString enteredDateProblem(const EnteredDate& date) {
    // Blank is tested first, because a blank date is invalid as well.
    if (date.blank)
        return QStringLiteral("Date cannot be blank");
    if (!date.date.isValid())
        return QStringLiteral("Date is not valid");
    return {};
}

bool dateInAllowedRange(Database& db, QDate date) {
    const Preferences row = PreferencesStore(db).loadEntryDates();
    // Without a preferences record no date is allowed. Both bounds are included: with a last date
    // of 31 March, 31 March itself passes.
    if (!date.isValid() || row.record == 0)
        return false;
    // A blank bound limits nothing on its side.
    return (!row.date1.isValid() || row.date1 <= date) &&
           (!row.date2.isValid() || date <= row.date2);
}
