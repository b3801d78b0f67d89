#pragma once

#include <QString>

// Settings read from the program's own configuration (per user, then system
// wide), never from the shared data directory.
struct AppConfig {
    QString tablePassword = QStringLiteral("lindenroad7");
    QString formatPassword = QStringLiteral("plover");
    QString defaultUserLetter = QStringLiteral("q");

    static AppConfig load();
};

// The mode of an installation, kept in quill.ini in the data directory.
bool readRealEstateMode(const QString& dataDirectory);
void writeRealEstateMode(const QString& dataDirectory, bool realEstate);
