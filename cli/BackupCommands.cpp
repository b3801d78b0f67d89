/*
 * Implements the backup and restore commands of quillctl, with the current directory as the
 * office's data directory. Each command first takes its options and the single archive path out of
 * the arguments, and only then opens anything, so a bad command line ends with exit code 2 before
 * a session exists. A restore goes one of three ways: onto a server, into a directory whose main
 * database cannot be opened, or through an ordinary session. The count of files goes to standard
 * output, messages and progress to standard error.
 */
#include "cli/CliSupport.h"
#include "data/Database.h"
#include "data/ModuleCodes.h"
#include "data/ProgramState.h"
#include "data/Refusal.h"
#include "data/Session.h"
#include "data/SqliteDatabase.h"
#include "data/StoreLocation.h"
#include "shell/Backup.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The archive named on the command line, relative to where it was typed.
std::optional<QString> archiveArgument(CommandArgs& args, const CliOptions& o) {
    // The options must be taken out before this call. words() removes what does not start with
    // "--", so anything error() still finds is an option the command does not know: "backup a.zip
    // --foo" is refused with "unknown argument --foo", while two file names leave nothing behind
    // and get the message about one archive.
    const QStringList words = args.words();
    if (words.size() != 1 || !args.error().isEmpty()) {
        cliErr() << "quillctl: "
                 << (args.error().isEmpty() ? QStringLiteral("give one archive FILE")
                                            : args.error())
                 << Qt::endl;
        return std::nullopt;
    }
    // The current directory is the data directory by now, so the saved one is used: "b.zip" typed
    // in /home/a becomes /home/a/b.zip, and an absolute path stays as it is.
    return QFileInfo(QDir(o.callerDirectory), words.first()).absoluteFilePath();
}

// Bundles the callbacks for file names, percentages and plain text. The percentage callback
// remembers its last step, so each run takes a fresh bundle.
backup::Progress terminalFiles(const QString& what) {
    return {[](const QString& name) {
                cliErr() << "Processing " << name.toUpper() << " ..." << Qt::endl;
            },
            terminalProgress(what), [](const QString& text) { cliErr() << text << Qt::endl; }};
}

int cmdBackup(const CliOptions& o) {
    CommandArgs args(o.args);
    const bool overwrite = args.flag(QStringLiteral("--overwrite"));
    const std::optional<QString> archive = archiveArgument(args, o);
    if (!archive)
        return 2;
    // Checked before the session is opened, so that nobody is asked for a password only to learn
    // that the archive is in the way.
    if (QFileInfo::exists(*archive) && !overwrite) {
        cliErr() << "quillctl: " << *archive << " exists; give --overwrite to replace it"
                 << Qt::endl;
        return 1;
    }
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, module::kBackupDataFiles, code);
    if (!s)
        return code;
    const int files =
        backup::writeBackup(s->session().db(), s->session().state().dataDirectory, *archive,
                            terminalFiles(QStringLiteral("Backing Up Data Files")));
    cliOut() << "Backup of " << files << " data files completed" << Qt::endl;
    return 0;
}

// Whether the user logged in on the system database alone holds its most
// privileged level.
bool holdsHighestLevel(const LoginState& login) {
    // The empty in-memory database takes the place of the business database, which cannot be
    // opened when this is called; the levels are read from the system file.
    SqliteDatabase db(QStringLiteral(":memory:"), Session::systemFile(QDir::currentPath()));
    return backup::holdsHighestLevel(db, login.accessLevel);
}

// A server takes a backup only into an empty database, so no session is
// started before the restore: its start would make the office's tables.
int restoreOnServer(const CliOptions& o, const QString& server, const QString& archive,
                    const backup::Progress& progress) {
    // Stays 0 unless openCliSession turned the user away, which is how the handler below tells a
    // refused login from any other refusal.
    int refused = 0;
    try {
        const int files = backup::restoreToServer(
            QDir::currentPath(), server, archive,
            [&] {
                // The session lives only inside this callback: it is closed again when the
                // callback returns, and only the yes or no goes back to the restore.
                const std::optional<CliSession> s =
                    openCliSession(o, module::kRestoreDataFiles, refused);
                return s.has_value();
            },
            progress);
        cliOut() << "Restore of " << files << " data files completed" << Qt::endl;
    } catch (const Refusal& e) {
        // Not a matter of access, so the refusal is passed on to the caller; otherwise the exit
        // code of the login, such as 3, is returned.
        if (refused == 0)
            throw;
        cliErr() << "quillctl: " << e.message() << Qt::endl;
        return refused;
    }
    return 0;
}

int cmdRestore(const CliOptions& o) {
    CommandArgs args(o.args);
    const bool yes = args.flag(QStringLiteral("--yes"));
    const backup::RestoreConsent consent{args.flag(QStringLiteral("--accept-access-levels"))};
    const std::optional<QString> archive = archiveArgument(args, o);
    if (!archive)
        return 2;
    if (!yes) {
        cliErr() << "quillctl: restore replaces the data files; give --yes to go ahead" << Qt::endl;
        return 2;
    }
    if (!QFileInfo(*archive).isFile()) {
        cliErr() << "quillctl: File not found: " << *archive << Qt::endl;
        return 1;
    }
    const backup::Progress progress = terminalFiles(QStringLiteral("Restoring Data Files"));
    // A server given with --server goes before the one recorded in the data directory; when both
    // are empty the restore works on the files.
    if (const QString server =
            o.server.isEmpty() ? store_location::serverOf(QDir::currentPath()) : o.server;
        !server.isEmpty()) {
        if (consent.foreignAccessLevels) {
            cliErr() << "quillctl: --accept-access-levels is for a restore of the data files; "
                        "on a server the restored users log in as they did"
                     << Qt::endl;
            return 2;
        }
        return restoreOnServer(o, server, *archive, progress);
    }
    try {
        int files = 0;
        // This route starts no session. The login is checked on the system database alone, and the
        // level it reached is handed to the restore with the user's consent.
        if (const QString damage = unopenableMainDatabase(QDir::currentPath(), o);
            !damage.isEmpty()) {
            LoginState login;
            // Non-zero is the exit code to end with: 1 when the system database is missing too, 3
            // when access is refused.
            if (const int refused =
                    admitOnSystemDatabase(o, module::kRestoreDataFiles, damage, login)) {
                return refused;
            }
            files = backup::restoreDirectory(QDir::currentPath(), *archive, progress, consent,
                                             holdsHighestLevel(login));
        } else {
            int code = 0;
            std::optional<CliSession> s = openCliSession(o, module::kRestoreDataFiles, code);
            if (!s)
                return code;
            files = backup::restoreBackup(s->session(), *archive, progress, consent);
        }
        cliOut() << "Restore of " << files << " data files completed" << Qt::endl;
    } catch (const Refusal& e) {
        // Only the refusal over access levels is answered here, because the user can lift it with
        // an option; others go on to the caller.
        if (e.reason() != Refusal::Reason::ForeignAccessLevels)
            throw;
        cliErr() << "quillctl: " << e.message()
                 << "; that user gives --accept-access-levels to restore it" << Qt::endl;
        return 1;
    }
    return 0;
}

}  // namespace

// The usage text starts with the command's name because usageText() prints this text alone,
// without the name field.
std::vector<CliCommand> backupCommands() {
    return {
        {QStringLiteral("backup"),
         QStringLiteral("backup FILE [--overwrite] write the data files into the ZIP archive FILE"),
         cmdBackup},
        {QStringLiteral("restore"),
         QStringLiteral(
             "restore FILE --yes     replace the data files by those of the archive FILE "
             "(--accept-access-levels: trust its users)"),
         cmdRestore},
    };
}
