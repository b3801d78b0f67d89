/*
 * Reads the settings of the user's own configuration and reads or writes the installation mode in
 * the data directory's ini file. A setting that is absent keeps the default already in AppConfig.
 */
#include "data/AppConfig.h"

#include <QDir>
#include <QSettings>

AppConfig AppConfig::load() {
    AppConfig config;
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quill"),
                       QStringLiteral("quill"));
    config.tablePassword =
        settings.value(QStringLiteral("Security/TablePassword"), config.tablePassword).toString();
    config.formatPassword =
        settings.value(QStringLiteral("Reports/FormatPassword"), config.formatPassword).toString();
    const QString letter =
        settings.value(QStringLiteral("Security/DefaultUserLetter"), config.defaultUserLetter)
            .toString()
            .trimmed()
            .toLower();
    // Only a single letter replaces the default: " K " becomes "k", while "ab" or "7" is ignored.
    if (letter.size() == 1 && letter.at(0).isLetter())
        config.defaultUserLetter = letter;
    return config;
}

namespace {
QString iniPath(const QString& dataDirectory) {
    return QDir(dataDirectory).filePath(QStringLiteral("quill.ini"));
}
}  // namespace

bool readRealEstateMode(const QString& dataDirectory) {
    QSettings ini(iniPath(dataDirectory), QSettings::IniFormat);
    // A missing file or key reads as an empty text and so as false; upper and lower case count as
    // equal.
    return ini.value(QStringLiteral("Installation/Mode"))
               .toString()
               .compare(QStringLiteral("RealEstate"), Qt::CaseInsensitive) == 0;
}

void writeRealEstateMode(const QString& dataDirectory, bool realEstate) {
    QSettings ini(iniPath(dataDirectory), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Installation/Mode"),
                 realEstate ? QStringLiteral("RealEstate") : QStringLiteral("PropertyAccounting"));
}
