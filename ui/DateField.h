#pragma once

#include "data/DateUtil.h"

#include <QDate>
#include <QLineEdit>

// A date typed as dd/mm/yyyy that may also be left blank, which a date picker
// cannot express. Two-digit years are read in the window 1950-2049, and only
// dates from 01/01/1980 to 31/12/2999 count as dates.
class DateField : public QLineEdit {
    Q_OBJECT
  public:
    explicit DateField(QWidget* parent = nullptr);

    // Invalid when the field is blank, is not a real date or lies outside the range.
    QDate date() const;
    // An invalid or out-of-range date blanks the field.
    void setDate(QDate date);
    bool isBlank() const;

    // The core's reading of a typed date (parseDisplayDate).
    static QDate parse(const QString& text);
    static QDate earliest() { return earliestDate(); }
    static QDate latest() { return latestDate(); }
};
