#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The options every command shares, given before the command; what follows
// the command name stays in `args` for the command itself.
struct CliOptions {
    QString command;
    QStringList args;
    QString dataDirectory;
    QString server;  // a PostgreSQL URL overriding the directory's quill.ini
    std::optional<bool> realEstate;
    QString user;
    QString passwordFile;
    QString callerDirectory;  // where the command was typed; files it names are relative to it
    QDate programDate;        // today when not given
    QString error;            // set when the command line cannot be used
    bool help = false;
    bool version = false;

    static CliOptions parse(const QStringList& arguments);
};
