/*
 * Copies an office between a data directory's own files and a PostgreSQL server. cmdMigrate picks
 * the direction; either way a session is opened on the source, migration::copyOffice fills the
 * target, and only after that is the directory's record of its server changed. Usage mistakes
 * return 2, a source or directory that does not qualify returns 1, and exceptions go on to the
 * caller.
 */
#include "cli/CliSupport.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/ModuleCodes.h"
#include "data/PgDatabase.h"
#include "data/ProgramState.h"
#include "data/Session.h"
#include "data/SqliteDatabase.h"
#include "data/StoreLocation.h"
#include "shell/Migration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void printTable(const QString& table) {
    cliErr() << "Copying " << table.toUpper() << " ..." << Qt::endl;
}

void report(const migration::Outcome& outcome, const QString& where) {
    cliOut() << "Copied " << outcome.tables << " tables, " << outcome.rows << " rows to " << where
             << "; every table and ledger compared equal" << Qt::endl;
}

// The directory's files to a server, which the directory then names.
int migrateTo(const CliOptions& o, const QString& url) {
    // Checked before the login and the copy, because the URL is recorded only at the end, when a
    // refusal would come after all the work.
    if (const QString problem = store_location::recordingProblem(url); !problem.isEmpty()) {
        cliErr() << "quillctl: " << problem << Qt::endl;
        return 2;
    }
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, module::kRestoreDataFiles, code);
    if (!s)
        return code;
    Database& source = s->session().db();
    if (source.engine() != Database::Engine::Embedded) {
        cliErr() << "quillctl: this data directory's office is kept on " << source.location()
                 << " already" << Qt::endl;
        return 1;
    }
    PgDatabase target(url);
    const migration::Outcome outcome = migration::copyOffice(source, target, printTable);
    // Recorded once the copy has returned: if copyOffice throws, the directory does not come to
    // name the new server.
    store_location::recordServer(s->session().state().dataDirectory, url);
    report(outcome, target.location());
    return 0;
}

// A server's office into the directory's own files, which it then uses.
int migrateFrom(const CliOptions& o, const QString& url) {
    const QString dir = QDir::currentPath();
    const QString main = Session::mainFile(dir), system = Session::systemFile(dir);
    // Either file alone is enough to refuse. This also lets the handler below delete both paths,
    // as neither existed before the copy.
    if (QFileInfo::exists(main) || QFileInfo::exists(system)) {
        cliErr() << "quillctl: " << dir
                 << " holds an office's files already; an office moves only into a directory "
                    "without them"
                 << Qt::endl;
        return 1;
    }
    // Only the server is replaced, so the user and password options still apply to the login on
    // the source.
    CliOptions onServer = o;
    onServer.server = url;
    int code = 0;
    std::optional<CliSession> s = openCliSession(onServer, module::kRestoreDataFiles, code);
    if (!s)
        return code;
    try {
        // Declared inside the try block so that the target is destroyed before the handler removes
        // its files.
        SqliteDatabase target(main, system);
        const migration::Outcome outcome =
            migration::copyOffice(s->session().db(), target, printTable);
        report(outcome, dir);
    } catch (...) {
        QFile::remove(main);
        QFile::remove(system);
        throw;
    }
    store_location::forgetServer(dir);
    return 0;
}

int cmdMigrate(const CliOptions& o) {
    CommandArgs args(o.args);
    const std::optional<QString> to = args.value(QStringLiteral("--to"));
    const std::optional<QString> from = args.value(QStringLiteral("--from"));
    // Equal has_value() results mean both options or neither, so exactly one is set when the last
    // line dereferences it.
    if (!args.error().isEmpty() || !args.words().isEmpty() || to.has_value() == from.has_value()) {
        cliErr() << "quillctl: "
                 << (args.error().isEmpty() ? QStringLiteral("give either --to URL or --from URL")
                                            : args.error())
                 << Qt::endl;
        return 2;
    }
    return to ? migrateTo(o, *to) : migrateFrom(o, *from);
}

}  // namespace

std::vector<CliCommand> migrateCommands() {
    return {
        {QStringLiteral("migrate"),
         QStringLiteral("migrate --to URL | --from URL  move the office from its files to a "
                        "PostgreSQL server, or back"),
         cmdMigrate},
    };
}
