#pragma once

#include <QJsonValue>
#include <QString>

// One value of a JSON file as the text an operator would have typed into the
// field, so that files and forms share every later check.
struct JsonText {
    QString text{};
    QString problem{};  // set when the value cannot stand for a typed field
};

// Strings as they are; numbers as the decimal they were written as; true and
// false as words; absent and null as blank. Objects and arrays are refused,
// and so is a number whose written digits a double may not have kept.
JsonText jsonFieldText(const QJsonValue& value);
