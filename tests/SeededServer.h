#pragma once

#include "data/DbError.h"
#include "data/PgDatabase.h"
#include "data/Startup.h"
#include "data/StoreLocation.h"
#include "security/PasswordHash.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <vector>

// The tests of the "server." entries keep their office on the PostgreSQL
// server that QUILL_TEST_SERVER names (scripts/pg-cluster.sh starts one):
// the seeded office is a database made once per build of a test binary, and
// every test's office is a copy of it, dropped when the test's process ends.
namespace seeded_server {

inline bool wanted() {
    return qEnvironmentVariable("QUILL_TEST_ENGINE") == QLatin1String("server");
}

inline QString adminUrl() {
    return qEnvironmentVariable("QUILL_TEST_SERVER");
}

inline QString urlOf(const QString& database) {
    QUrl url(adminUrl());
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

namespace detail {

// The databases this process made, dropped as it ends (its sessions may still
// be open then, so they are dropped by force).
struct Made {
    std::vector<QString> names;
    ~Made() {
        if (names.empty())
            return;
        try {
            PgDatabase admin(adminUrl());
            for (const QString& name : names)
                admin.execute(
                    QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
        } catch (...) {
            // The throwaway cluster goes with its databases.
        }
    }
};

inline Made& made() {
    static Made m;
    return m;
}

inline QString seedName(const QString& binaryStamp) {
    QString name = QStringLiteral("seed_") + binaryStamp;
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    return name.toLower().left(60);
}

// Seeds the office once: two processes of the same binary take turns on an
// advisory lock, and the second finds the first one's database.
inline QString makeSeed(PgDatabase& admin, const QString& name, QString& error) {
    admin.scalar(QStringLiteral("SELECT pg_advisory_lock(7341)"));
    const bool exists =
        admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :n"), {{":n", name}})
            .isValid();
    if (!exists) {
        const QString work = name + QStringLiteral("_work");
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(work));
        admin.execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(work));
        QTemporaryDir dir;
        StartupOptions options;
        options.dataDirectory = dir.path();
        options.server = urlOf(work);
        options.passwordHasher = hashPassword;
        {
            const StartupResult started = runStartup(options, StartupFeedback{});
            if (started.mustEnd)
                error =
                    QStringLiteral("the first start on the server failed: ") + started.openError;
        }
        if (error.isEmpty())
            admin.execute(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(work, name));
    }
    admin.scalar(QStringLiteral("SELECT pg_advisory_unlock(7341)"));
    return error.isEmpty() ? name : QString();
}

}  // namespace detail

// An empty database of the test's own on the server, dropped with the others.
inline QString emptyDatabase() {
    static int made = 0;
    const QString name = QStringLiteral("e_%1_%2").arg(::getpid()).arg(++made);
    PgDatabase admin(adminUrl());
    admin.execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
    detail::made().names.push_back(name);
    return urlOf(name);
}

// A database of its own for a test, copied from the seeded one, named in the
// directory's quill.ini. Returns what failed, or an empty text.
inline QString copyInto(const QString& target, const QString& binaryStamp) {
    if (adminUrl().isEmpty())
        return QStringLiteral(
            "QUILL_TEST_SERVER names no server; start one with "
            "scripts/pg-cluster.sh start DIR");
    static int copies = 0;
    try {
        PgDatabase admin(adminUrl());
        QString error;
        static const QString seed = detail::makeSeed(admin, detail::seedName(binaryStamp), error);
        if (seed.isEmpty())
            return error;
        const QString name = QStringLiteral("t_%1_%2").arg(::getpid()).arg(++copies);
        admin.execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(name, seed));
        detail::made().names.push_back(name);
        store_location::recordServer(target, urlOf(name));
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

}  // namespace seeded_server
