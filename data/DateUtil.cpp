#include "data/DateUtil.h"

#include "data/Database.h"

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
    const QString trimmed = text.trimmed();
    if (!hasDateShape(trimmed))
        return {};
    for (int i = 6; i < 10; ++i) {
        if (!isAsciiDigit(trimmed[i]))
            return {};
    }
    return QDate(trimmed.mid(6, 4).toInt(), trimmed.mid(3, 2).toInt(), trimmed.left(2).toInt());
}

bool dateInAllowedRange(Database& db, QDate date) {
    if (!date.isValid())
        return false;
    Query q =
        db.query(QStringLiteral("SELECT date1, date2 FROM sys.\"prefer\" ORDER BY record LIMIT 1"));
    if (!q.next())
        return false;
    const QDate first = q.date(0);
    const QDate last = q.date(1);
    return first.isValid() && last.isValid() && first <= date && date <= last;
}
