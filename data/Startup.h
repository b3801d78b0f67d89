#pragma once

#include "data/AppConfig.h"
#include "data/Session.h"
#include "data/StartupFeedback.h"
#include "data/TableMaintenance.h"

#include <QStringList>
#include <memory>
#include <optional>

struct StartupOptions {
    QString dataDirectory;  // the current directory when empty
    QString server;         // the directory's quill.ini names it when empty
    QString programDirectory;
    QStringList arguments;           // every argument after the program path
    std::optional<bool> realEstate;  // overrides the installation's setting
    AppConfig config;
    // Seeds the first user's password; the program passes its own hashing.
    PasswordHasher passwordHasher;
};

struct StartupResult {
    std::unique_ptr<Session> session;
    QStringList created;
    bool checked = false;
    table_maintenance::CheckReport check;
    bool forcedRepair = false;
    // "Unable to open all data files": the program ends once start-up is over.
    bool mustEnd = false;
    QString openError;
};

// The start-up of the program up to the main window: the data directory's
// tables are created, checked after a version change, opened once (which
// seeds them) and closed again.
StartupResult runStartup(const StartupOptions& options, const StartupFeedback& feedback);

bool hasSwitch(const QStringList& arguments, const QString& name);
QString privateDirectoryPath();
