#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct CliOptions {
    QString command;
    QStringList positional;
    QString dataDirectory;
    std::optional<bool> realEstate;
    bool forceRepair = false;
    QString user;
    QString passwordFile;
    QString error;  // set when the command line cannot be used

    static CliOptions parse(const QStringList& arguments);
};

QString usageText();
