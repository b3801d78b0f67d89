#pragma once

#include <QString>
#include <stdexcept>

// Raised by the database layer; the message names what failed.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
