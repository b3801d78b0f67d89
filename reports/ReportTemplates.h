#pragma once

#include <QString>
#include <QStringList>

// Report templates are files in the data directory that users may redesign.
// The program ships one for every name and never overwrites a user's file.
namespace report_templates {

// Where a template is looked for: a bare name lives in the data directory.
QString path(const QString& dataDirectory, const QString& name);
// "Report file " + the full name in upper case + " not found".
QString missingMessage(const QString& fullPath);
// The template's text; throws Refusal with missingMessage() when it is missing.
QString load(const QString& dataDirectory, const QString& name);
// The template the program ships under the name, empty for a name it does not ship.
QString shipped(const QString& name);
// Writes every shipped template the directory lacks; returns the names written.
QStringList installMissing(const QString& dataDirectory);
// Writes a redesigned template whole or not at all; a text with a syntax
// error is refused with its line and reason and the file stays as it was.
void save(const QString& dataDirectory, const QString& name, const QString& text);
// Why the text is no valid template ("line 4: Unclosed section ..."), empty when it is.
QString syntaxProblem(const QString& text);

}  // namespace report_templates
