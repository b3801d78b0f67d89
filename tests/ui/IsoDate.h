#pragma once

#include <QDate>
#include <string>

// A date as its ISO text, so a failed comparison prints it readably.
inline std::string iso(QDate date) {
    return date.toString(Qt::ISODate).toStdString();
}
