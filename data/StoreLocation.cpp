/*
 * Settles from quill.ini whether an office's tables are on a PostgreSQL server or in two SQLite
 * files, and builds the matching Database. One settings key carries the choice, and an empty value
 * means the files. recordServer writes whatever URL it is given, so a caller has to ask
 * recordingProblem first.
 */
#include "data/StoreLocation.h"

#include "data/PgDatabase.h"
#include "data/Session.h"
#include "data/SqliteDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

namespace store_location {

namespace {

const QString kServerKey = QStringLiteral("Database/Server");

QString iniPath(const QString& dataDirectory) {
    return QDir(dataDirectory).filePath(QStringLiteral("quill.ini"));
}

}  // namespace

QString serverOf(const QString& dataDirectory) {
    const QSettings ini(iniPath(dataDirectory), QSettings::IniFormat);
    // Trimmed, so a value of blanks alone counts as no server.
    return ini.value(kServerKey).toString().trimmed();
}

QString recordingProblem(const QString& url) {
    const QUrl parsed(url);
    const QUrlQuery query(parsed);
    // A password can stand before the host or as a query parameter, so both places are looked at.
    if (!parsed.password().isEmpty() || query.hasQueryItem(QStringLiteral("password"))) {
        return QStringLiteral(
            "the server's address holds a password; every workstation would read it from the "
            "data directory. Keep the password in ~/.pgpass or PGPASSWORD and give the address "
            "without it");
    }
    return {};
}

void recordServer(const QString& dataDirectory, const QString& url) {
    QSettings ini(iniPath(dataDirectory), QSettings::IniFormat);
    ini.setValue(kServerKey, url);
}

void forgetServer(const QString& dataDirectory) {
    QSettings ini(iniPath(dataDirectory), QSettings::IniFormat);
    ini.remove(kServerKey);
}

bool holdsOffice(const QString& dataDirectory) {
    return !serverOf(dataDirectory).isEmpty() ||
           QFileInfo::exists(Session::mainFile(dataDirectory));
}

std::unique_ptr<Database> open(const QString& dataDirectory, const QString& server) {
    // Only the argument decides here; quill.ini is not read again.
    if (!server.isEmpty())
        return std::make_unique<PgDatabase>(server);
    return std::make_unique<SqliteDatabase>(Session::mainFile(dataDirectory),
                                            Session::systemFile(dataDirectory));
}

}  // namespace store_location
