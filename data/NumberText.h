#pragma once

#include <QString>

// Typed text to numbers. These never fail: text that cannot be read is 0, so
// a half-typed field counts as nothing rather than stopping the form.
double textToNumber(const QString& text);
// Whole part only: "12.99" is 12, "1,000" is 1000; any letter makes it 0.
int textToInteger(const QString& text);

// b / a, or 1 when a rounds to 0.00, so a share of a zero total leaves the
// amount whole instead of dividing by zero.
double safeRatio(double a, double b);

QString removeCommas(QString text);
