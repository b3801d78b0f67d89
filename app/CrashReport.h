#pragma once

#include <QString>
#include <exception>

// Writes ERROR.LST in the data directory when the program meets an error it
// cannot handle: an escaped exception or a fatal signal.
namespace crash_report {

void install(const QString& dataDirectory, const QString& version);
void setCaptions(const QString& caption, const QString& errorCaption);
// Writes the report for an exception and returns the report's path. The stack
// is the one where `thrown` was thrown when this thread recorded it, else the
// caller's.
QString writeException(const QString& message, const std::exception* thrown = nullptr);
// What the operator is told of an error that was written to the report.
QString operatorMessage(const QString& message, const QString& reportPath);
QString reportPath();
// Adds an error that a form handled and reported to the operator, with the
// detail (such as the failed statement) that the message box leaves out.
void appendHandledError(const QString& message, const QString& detail);
// The report text without the stack trace, for tests and for the message box.
QString header(const QString& message);

}  // namespace crash_report
