#pragma once

#include "data/DateUtil.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

class Database;

enum class DateSide { First, Second };

// The reason each field of a date pair is invalid; empty when it is valid.
struct DatePairMarks {
    QString first;
    QString second;
};

// Checked on leaving either date: a blank date marks its own field, and an
// ending date before the starting date marks the field that was left.
DatePairMarks checkDatePair(const EnteredDate& first, const EnteredDate& second, DateSide left);

struct SpinLimits {
    int lowest;
    int highest;
};
inline constexpr SpinLimits kFiscalMonthLimits{1, 12};
inline constexpr SpinLimits kCurrentYearLimits{2000, 2999};
inline constexpr SpinLimits kNextNumberLimits{1, 999999999};
inline constexpr SpinLimits kLeftPadLimits{0, 9};

// The value of a spin field's text: blank or no number gives the lowest value,
// anything outside the limits is brought back within them.
int spinValue(const QString& text, SpinLimits limits);

// The outcome of a default account code: the text shown beside the field and
// the reason the field is invalid (empty when it is valid).
struct AccountCodeCheck {
    QString name;
    QString reason;
    bool valid() const { return reason.isEmpty(); }
};

AccountCodeCheck checkDefaultAccountCode(Database& db, const QString& code);

// The code of the account with this record number; blank when there is none.
QString accountCodeOf(Database& db, qint64 record);
// The record number of the first account with this code; -1 when there is none.
qint64 accountRecordOf(Database& db, const QString& code);
