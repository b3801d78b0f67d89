/*
 * Supplies the main window's first texts: read takes two values from the preferences row, and the
 * two functions format what they are given.
 */
#include "app/ShellPreferences.h"

#include "data/PreferencesStore.h"

ShellPreferences ShellPreferences::read(Database& db) {
    const Preferences row = PreferencesStore(db).load();
    return {row.coname, row.showtodo};
}

QString mainWindowCaption(const QString& modeName, const QString& version,
                          const QString& companyName) {
    // The outer trim matters for an empty company name: the caption then ends in the dash.
    return (QStringLiteral("QUILL ") + modeName + QLatin1Char(' ') + version.trimmed() +
            QStringLiteral(" - ") + companyName.toUpper())
        .trimmed();
}

QString readyStatusText(const QString& dataDirectory, const QString& userName) {
    return QStringLiteral("Ready (") + dataDirectory.toUpper() +
           QStringLiteral("). Current User: ") + userName;
}
