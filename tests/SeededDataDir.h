#pragma once

#include "data/Startup.h"
#include "security/PasswordHash.h"
#include "tests/SeededServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// A first start (tables created, checked and seeded, the default user's
// password hashed) costs far more than a test. It is done once per build of a
// test binary, into a directory next to the binary, and every test starts on
// a copy of it. ctest runs each test in its own process, so the original must
// outlive the process that made it. A test of the server gets a copy of the
// seeded database on the server instead of the two files.
namespace seeded_data_dir {

namespace detail {

inline QFileInfo testBinary() {
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
}

// Changes whenever the binary is rebuilt, so a changed schema or seed is never
// served from an older original.
inline QString originalName(const QFileInfo& binary) {
    return binary.fileName() + QStringLiteral(".seeded-") + QString::number(binary.size()) +
           QLatin1Char('-') + QString::number(binary.lastModified().toMSecsSinceEpoch());
}

inline void removeOlderOriginals(const QDir& home, const QFileInfo& binary, const QString& keep) {
    const QStringList found = home.entryList({binary.fileName() + QStringLiteral(".seeded-*")},
                                             QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : found) {
        if (name != keep)
            QDir(home.filePath(name)).removeRecursively();
    }
}

// Two test processes may make it at once: each seeds its own directory and
// renames it into place, and the loser's rename fails and its copy is dropped.
inline QString makeOriginal(QString& error) {
    const QFileInfo binary = testBinary();
    const QDir home = binary.dir();
    const QString name = originalName(binary);
    if (home.exists(name))
        return home.filePath(name);

    QTemporaryDir work(home.filePath(binary.fileName() + QStringLiteral(".seeding-XXXXXX")));
    if (!work.isValid()) {
        error = QStringLiteral("cannot create a directory next to ") + binary.filePath();
        return {};
    }
    {
        StartupOptions options;
        options.dataDirectory = work.path();
        options.passwordHasher = hashPassword;
        const StartupResult started = runStartup(options, StartupFeedback{});
        if (started.mustEnd) {
            error = QStringLiteral("the first start failed: ") + started.openError;
            return {};
        }
    }
    if (QDir().rename(work.path(), home.filePath(name)))
        work.setAutoRemove(false);
    if (!home.exists(name)) {
        error = QStringLiteral("cannot rename the seeded directory to ") + home.filePath(name);
        return {};
    }
    removeOlderOriginals(home, binary, name);
    return home.filePath(name);
}

}  // namespace detail

// Fills `target`, an empty directory, with the files of a started and seeded
// data directory. Returns what failed, or an empty text.
inline QString copyInto(const QString& target) {
    static QString error;
    static const QString original = detail::makeOriginal(error);
    if (original.isEmpty())
        return error;
    const QDir from(original);
    const bool server = seeded_server::wanted();
    for (const QString& name : from.entryList(QDir::Files | QDir::Hidden)) {
        if (server && (name == QFileInfo(Session::mainFile(original)).fileName() ||
                       name == QFileInfo(Session::systemFile(original)).fileName()))
            continue;
        if (!QFile::copy(from.filePath(name), QDir(target).filePath(name)))
            return QStringLiteral("cannot copy ") + from.filePath(name) + QStringLiteral(" to ") +
                   target;
    }
    return server ? seeded_server::copyInto(target, QDir(original).dirName()) : QString();
}

}  // namespace seeded_data_dir
