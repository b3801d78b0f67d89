#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The options every command shares; what follows the command name and is not
// one of these stays in `args` for the command itself.
struct CliOptions {
    QString command;
    QStringList args;
    QString dataDirectory;
    std::optional<bool> realEstate;
    QString user;
    QString passwordFile;
    QString callerDirectory;  // where the command was typed; files it names are relative to it
    QDate programDate;        // today when not given
    QString error;            // set when the command line cannot be used

    static CliOptions parse(const QStringList& arguments);
};
