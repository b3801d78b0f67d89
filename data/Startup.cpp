/*
 * Takes the data directory from the command line's options to a usable Session, or to a result
 * that says why the program must end. startUp drives the order: settings and temporary directory
 * first, then restore recovery, the session, table creation and upkeep, an optional check, and one
 * opening of all tables. Each step relies on the ones before it, and the outcome gathers in one
 * StartupResult. A DbError from any step ends in runStartup, while a failed opening is recorded by
 * openAllOnce and lets the remaining steps run.
 */
#include "data/Startup.h"

#include "data/DbError.h"
#include "data/PreferencesStore.h"
#include "data/RestoreJournal.h"
#include "data/SecuritySeal.h"
#include "data/StoreLocation.h"
#include "data/VersionFile.h"

#include <QDir>

bool hasSwitch(const QStringList& arguments, const QString& name) {
    for (const QString& a : arguments) {
        // Only the argument is lowered, so the name must be passed in lower case: "/FR" on the
        // command line matches "/fr", but a name given as "/FR" would match nothing.
        if (a.toLower() == name)
            return true;
    }
    return false;
}

QString privateDirectoryPath() {
    const QString user = qEnvironmentVariable("USER", QStringLiteral("user"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("quill-") + user);
}

namespace {

void preparePrivateDirectory(ProgramState& state, const StartupFeedback& feedback) {
    state.privateDirectory = privateDirectoryPath();
    if (!QDir().mkpath(state.privateDirectory)) {
        // Not fatal: start-up goes on with SQLITE_TMPDIR left as it was.
        feedback.showError(QStringLiteral("Unable to create temporary directory ") +
                           state.privateDirectory);
        return;
    }
    // SQLite puts its temporary files there.
    qputenv("SQLITE_TMPDIR", QFile::encodeName(state.privateDirectory));
}

QString dataDirectoryOf(const StartupOptions& options) {
    return QDir(options.dataDirectory.isEmpty() ? QDir::currentPath() : options.dataDirectory)
        .absolutePath();
}

ProgramState initialState(const StartupOptions& options) {
    ProgramState state;
    state.dataDirectory = dataDirectoryOf(options);
    state.server =
        options.server.isEmpty() ? store_location::serverOf(state.dataDirectory) : options.server;
    state.programDirectory = options.programDirectory;
    // value_or evaluates its argument first, so the directory's setting is read even when the
    // options override it.
    state.realEstateMode = options.realEstate.value_or(readRealEstateMode(state.dataDirectory));
    state.extendedBorders = !hasSwitch(options.arguments, QStringLiteral("/noeb"));
    return state;
}

void openAllOnce(StartupResult& result, const StartupFeedback& feedback) {
    Session& session = *result.session;
    TableServices& tables = session.tables();
    feedback.say(QStringLiteral("Opening Data Files ..."));
    CheckResult problem = tables.openOrCloseTables(QStringLiteral("all"), true, true);
    // The version is written only once every table has opened, so a failed opening does not mark
    // the directory as done by this version.
    if (!problem && !version_file::write(session.state().dataDirectory, session.state().version))
        problem = Problem{QStringLiteral("Cannot write %1")
                              .arg(version_file::path(session.state().dataDirectory))};
    // Runs after a failure too, closing whatever tables the first call did open.
    tables.openOrCloseTables(QStringLiteral("all"), false);
    if (problem) {
        result.mustEnd = true;
        result.openError = problem->message;
        feedback.showWarning(QStringLiteral("Unable to open all data files"));
    }
}

void startUp(StartupResult& result, const StartupOptions& options,
             const StartupFeedback& feedback) {
    ProgramState state = initialState(options);
    preparePrivateDirectory(state, feedback);
    // Copied now because the state is moved into the Session below and must not be read from here
    // afterwards.
    const QString dataDir = state.dataDirectory;
    const QString version = state.version;
    // Recovery comes before the Session exists, so the session works on the recovered files.
    if (const QString recovered = restore_journal::recover(dataDir); !recovered.isEmpty())
        feedback.showWarning(recovered);
    result.session =
        std::make_unique<Session>(std::move(state), options.config, options.passwordHasher);
    Session& session = *result.session;
    session.tables().setFeedback(feedback);

    result.created = table_maintenance::createMissingTables(session.db());
    table_maintenance::makeTablesStrict(session.db());
    table_maintenance::addMissingSeals(session.db());
    result.forcedRepair = hasSwitch(options.arguments, QStringLiteral("/fr"));
    result.checked = result.forcedRepair || version_file::needsCheck(dataDir, version);

    feedback.say(QStringLiteral("Creating Common Data Module ..."));
    if (result.checked) {
        // Removed before the repair and written again only by openAllOnce: a repair that throws
        // leaves no version file behind.
        if (result.forcedRepair)
            version_file::remove(dataDir);
        result.check = table_maintenance::checkTables(session.db(), result.forcedRepair, feedback);
    }
    feedback.say(QStringLiteral("Closing Queries ..."));
    openAllOnce(result, feedback);
    feedback.say(QStringLiteral("Opening Report Files ..."));
    {
        TableUse prefer(session.tables(), QStringLiteral("prefer"));
        session.state().companyName = PreferencesStore(session.db()).load().coname;
        feedback.say(QStringLiteral("Initialising Data Files..."));
    }
    // Skipped when the opening failed, as the program is ending anyway and that warning has been
    // shown.
    if (!result.mustEnd) {
        for (const QString& problem : security_seal::tamperReport(session.db()))
            feedback.showWarning(problem);
    }
    session.state().started = true;
}

}  // namespace

// Damaged data files end the start-up with their reason, not with a crash.
StartupResult runStartup(const StartupOptions& options, const StartupFeedback& feedback) {
    StartupResult result;
    try {
        startUp(result, options, feedback);
    } catch (const DbError& e) {
        // The session is null after a DbError but still present after a failed opening; callers
        // must test mustEnd before using it.
        result.session.reset();
        result.mustEnd = true;
        const QString dir = dataDirectoryOf(options);
        // A message that already names the directory is kept whole; one such as "disk I/O error"
        // gets the directory put in front.
        result.openError = e.message().contains(dir)
                               ? e.message()
                               : QStringLiteral("Cannot use the data files in %1: %2")
                                     .arg(QDir::toNativeSeparators(dir), e.message());
        feedback.showError(result.openError);
    }
    return result;
}
