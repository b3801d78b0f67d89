#pragma once

#include "demo/DemoOffice.h"

#include <QDate>

// A demo office small enough for a test: three clients, 24 debtors.
inline DemoOptions smallDemo(quint64 seed, int months, QDate firstMonth) {
    DemoOptions o;
    o.clients = 3;
    o.debtors = 24;
    o.months = months;
    o.seed = seed;
    o.firstMonth = firstMonth;
    return o;
}
