#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

// Named parameters of one statement, written with a colon: {{":code", code}}.
using SqlParams = std::vector<std::pair<QString, QVariant>>;

// A value for a REAL column. A bare double is refused as a parameter, so that
// an amount can never reach a money column as a floating value by accident.
struct SqlReal {
    double value = 0.0;
};

Q_DECLARE_METATYPE(SqlReal)

// Optional text is stored as NULL when empty, so that grouping and
// coalescing over it treat "nothing" alike.
inline QVariant optionalText(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}
