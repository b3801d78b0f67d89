#pragma once

#include <QString>
#include <stdexcept>

// A report that cannot be printed as asked (a missing template, criteria the
// report does not take, nothing to print); the message is shown as it is.
class ReportRefused : public std::runtime_error {
  public:
    explicit ReportRefused(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromStdString(what()); }
};

inline const QString kNoReportData = QStringLiteral("No data available within criteria selected");
