#pragma once

#include <QDate>
#include <QString>

class Database;

// English when the language is "eng" (any case), else Malay; empty outside 1-12.
QString monthName(int month, const QString& language);

QDate firstOfMonth(QDate date);
QDate endOfMonth(QDate date);
bool isLeapYear(int year);
int daysInYear(QDate date);

// "yyyy-mm-dd", for dates written inside SQL quotes.
QString sqlDate(QDate date);

// The shape check of a typed "dd/mm/yyyy" date, years 1980 to 2999. Day and
// month are deliberately not checked against the calendar.
bool isDateText(const QString& text);

// "dd/mm/yyyy" whatever the workstation's regional settings; empty when invalid.
QString displayDate(QDate date);
// The one reading of a typed date: day and month of one or two digits, a year
// of four digits or of two in the window 1950-2049 ("1/2/13" is 01/02/2013).
// An invalid date unless it is a real calendar date from 01/01/1980 to
// 31/12/2999.
QDate parseDisplayDate(const QString& text);
inline QDate earliestDate() {
    return QDate(1980, 1, 1);
}
inline QDate latestDate() {
    return QDate(2999, 12, 31);
}

// A date as typed: blank, or a date that is invalid when the text is no real date.
struct EnteredDate {
    bool blank = true;
    QDate date;
};

// A typed text as a date; blank when it holds nothing but spaces and slashes.
EnteredDate enteredDate(const QString& text);
// A date known to the program: blank when it is invalid.
EnteredDate enteredDate(QDate date);
// "Date cannot be blank", "Date is not valid", or empty for a real date.
QString enteredDateProblem(const EnteredDate& date);

// Whether the date lies within the preferences' allowed dates, both included;
// a blank bound is no bound.
bool dateInAllowedRange(Database& db, QDate date);
