#include "data/DateUtil.h"

#include "data/PreferencesStore.h"

#include <QStringList>
#include <array>

namespace {

constexpr std::array<const char*, 12> kEnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 12> kMalayMonths = {
    "Januari", "Februari", "Mac",       "April",   "Mei",      "Jun",
    "Julai",   "Ogos",     "September", "Oktober", "November", "Disember"};

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool hasDateShape(const QString& text) {
    if (text.size() != 10)
        return false;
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
    return value >= 50 ? 1900 + value : 2000 + value;
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString monthName(int month, const QString& language) {
    if (month < 1 || month > 12)
        return {};
    const auto& names = language.toLower() == QLatin1String("eng") ? kEnglishMonths : kMalayMonths;
    return QString::fromLatin1(names[static_cast<size_t>(month - 1)]);
}

QDate firstOfMonth(QDate date) {
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate endOfMonth(QDate date) {
    if (!date.isValid())
        return {};
    // Day 28 plus a week always lands in the next month, whatever its length.
    return firstOfMonth(QDate(date.year(), date.month(), 28).addDays(7)).addDays(-1);
}

bool isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInYear(QDate date) {
    return isLeapYear(date.year()) ? 366 : 365;
}

QString sqlDate(QDate date) {
    if (!date.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(QString::number(date.year()), twoDigits(date.month()), twoDigits(date.day()));
}

bool isDateText(const QString& text) {
    if (!hasDateShape(text))
        return false;
    // The year is compared as text: the range is the only check it gets.
    const QString year = text.mid(6);
    return year >= QLatin1String("1980") && year <= QLatin1String("2999");
}

QString displayDate(QDate date) {
    if (!date.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(twoDigits(date.day()), twoDigits(date.month()), QString::number(date.year()));
}

QDate parseDisplayDate(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    const QString day = parts[0].trimmed();
    const QString month = parts[1].trimmed();
    const QString year = parts[2].trimmed();
    if (!isDigits(day, 1, 2) || !isDigits(month, 1, 2) || !isDigits(year, 2, 4) || year.size() == 3)
        return {};
    const QDate date(windowedYear(year), month.toInt(), day.toInt());
    if (!date.isValid() || date < earliestDate() || date > latestDate())
        return {};
    return date;
}

EnteredDate enteredDate(const QString& text) {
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
    if (date.blank)
        return QStringLiteral("Date cannot be blank");
    if (!date.date.isValid())
        return QStringLiteral("Date is not valid");
    return {};
}

bool dateInAllowedRange(Database& db, QDate date) {
    const Preferences row = PreferencesStore(db).load();
    if (!date.isValid() || row.record == 0)
        return false;
    // A blank bound limits nothing on its side.
    return (!row.date1.isValid() || row.date1 <= date) &&
           (!row.date2.isValid() || date <= row.date2);
}
