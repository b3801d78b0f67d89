#pragma once

#include <QString>

class Database;

// The preference values the main window reads when it first comes up.
struct ShellPreferences {
    QString companyName;
    bool showTodo = true;

    static ShellPreferences read(Database& db);
};

// "QUILL Property Accounting 2017.3.00 - ACME": title, mode, version and the
// company name in upper case, without blanks at the ends.
QString mainWindowCaption(const QString& modeName, const QString& version,
                          const QString& companyName);
// "Ready (DATA DIR). Current User: name"
QString readyStatusText(const QString& dataDirectory, const QString& userName);
