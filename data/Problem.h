#pragma once

#include <QString>
#include <optional>

// What a check found wrong: the message for the operator and the field it
// concerns (the column name; empty when the whole entry is meant).
struct Problem {
    QString message;
    QString field = {};
};

// A check's result: nothing when the input passes.
using CheckResult = std::optional<Problem>;
