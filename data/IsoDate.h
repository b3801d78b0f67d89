#pragma once

#include <QDate>
#include <QString>

// Dates are kept as YYYY-MM-DD by both engines; runs and reports read one per
// ledger row, so the common form is read straight from its bytes, without a
// string made and parsed for each. Anything else goes through Qt's reading.
inline QDate isoDateFromBytes(const char* p, qsizetype n) {
    const auto digits = [p](int at, int count, int& value) {
        value = 0;
        for (int i = at; i < at + count; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return false;
            value = value * 10 + (p[i] - '0');
        }
        return true;
    };
    int y = 0, m = 0, d = 0;
    if (p && n == 10 && p[4] == '-' && p[7] == '-' && digits(0, 4, y) && digits(5, 2, m) &&
        digits(8, 2, d))
        return QDate(y, m, d);
    return p ? QDate::fromString(QString::fromUtf8(p, n), Qt::ISODate) : QDate();
}
