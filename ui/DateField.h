#pragma once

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

    // Reads "dd/mm/yyyy" or "dd/mm/yy" with the same rules as the field.
    static QDate parse(const QString& text);
    static QDate earliest() { return QDate(1980, 1, 1); }
    static QDate latest() { return QDate(2999, 12, 31); }
};
