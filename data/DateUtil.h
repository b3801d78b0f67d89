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
// Reads "dd/mm/yyyy"; an invalid date when the text is not a real calendar date.
QDate parseDisplayDate(const QString& text);

// Whether the date lies within the preferences' allowed dates, both included.
bool dateInAllowedRange(Database& db, QDate date);
