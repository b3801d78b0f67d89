#pragma once

#include <QString>
#include <stdexcept>

// Raised by the database layer. The message says what failed in words an
// operator can read; the detail carries the statement, for the error report.
class DbError : public std::runtime_error {
  public:
    explicit DbError(const QString& message, QString detail = {})
        : std::runtime_error(message.toStdString()), detail_(std::move(detail)) {}
    QString message() const { return QString::fromStdString(what()); }
    QString detail() const { return detail_; }

  private:
    QString detail_;
};
