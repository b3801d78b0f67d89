#pragma once

#include <QDate>
#include <QString>

class Database;

// English when the language is "eng" (any case), else Malay; empty outside 1-12.
QString MonthName(int month, const QString& language);

QDate FirstOfMonth(QDate date);
QDate EndOfMonth(QDate date);
bool IsLeapYear(int year);
int DaysInYear(QDate date);

// "yyyy-mm-dd", for dates written inside SQL quotes.
QString SqlDate(QDate date);

// The shape check of a typed "dd/mm/yyyy" date, years 1980 to 2999. Day and
// month are deliberately not checked against the calendar.
bool IsDateText(const QString& text);

// "dd/mm/yyyy" whatever the workstation's regional settings; empty when invalid.
QString DisplayDate(QDate date);
// Reads "dd/mm/yyyy"; an invalid date when the text is not a real calendar date.
QDate ParseDisplayDate(const QString& text);

// Whether the date lies within the preferences' allowed dates, both included.
bool DateInAllowedRange(Database& db, QDate date);
