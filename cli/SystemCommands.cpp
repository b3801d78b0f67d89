/*
 * Sets up and looks after a data directory: creates and checks its tables, counts rows, lists
 * users and changes a password. info and users go through openCliSession, while init, check and
 * passwd call startCli and admitCli themselves, as they go on to use the startup's result or the
 * same PasswordInput. In those three startCli comes first, because admitCli works on the session
 * it returns.
 */
#include "cli/CliLogin.h"
#include "cli/CliSupport.h"
#include "cli/PasswordInput.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "data/Session.h"
#include "data/StoreLocation.h"
#include "data/TableMaintenance.h"
#include "security/PasswordChange.h"
#include "security/UserLevels.h"

namespace {

constexpr qint64 kUsersModule = 9000000;

qint64 rowCount(Database& db, const QString& table) {
    // A table name cannot be bound as a parameter, so it is set into the text as a quoted
    // identifier. The callers pass fixed names or those of the table definitions.
    return db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong();
}

int noArguments(const CliOptions& o) {
    // Nothing is read from the arguments before error() is asked, so an option given to such a
    // command counts as left over.
    const QString problem = CommandArgs(o.args).error();
    if (problem.isEmpty())
        return 0;
    cliErr() << "quillctl: " << problem << Qt::endl;
    return 2;
}

int cmdInit(const CliOptions& o) {
    if (const int bad = noArguments(o))
        return bad;
    // Asked before startCli, so that a server that cannot be recorded is refused before the
    // startup creates or checks tables.
    if (const QString problem = store_location::recordingProblem(o.server); !problem.isEmpty()) {
        cliErr() << "quillctl: " << problem << Qt::endl;
        return 2;
    }
    StartupResult r = startCli(o);
    PasswordInput passwords(o.passwordFile);
    if (const int refused = admitCli(o, *r.session, passwords))
        return refused;
    // Only an admitted user records the installation's mode and its server.
    if (o.realEstate)
        writeRealEstateMode(r.session->state().dataDirectory, *o.realEstate);
    // Without a server option the directory's record is left as it is.
    if (!o.server.isEmpty())
        store_location::recordServer(r.session->state().dataDirectory, o.server);
    Database& db = r.session->db();
    cliOut() << "data directory: " << r.session->state().dataDirectory << Qt::endl;
    if (db.engine() == Database::Engine::Server)
        cliOut() << "server: " << db.location() << Qt::endl;
    cliOut() << "created: " << r.created.size() << " tables" << Qt::endl;
    cliOut() << "checked: " << r.check.checked.size() << " tables, repaired "
             << r.check.repaired.size() << Qt::endl;
    for (const char* t : {"mdaccess", "mnmodcod", "proptype", "srchfld", "prefer", "mnpsmain",
                          "account", "billitem", "srchcmd", "nextnum"}) {
        cliOut() << "rows: " << t << '\t' << rowCount(db, QString::fromLatin1(t)) << Qt::endl;
    }
    cliOut() << "mode: " << r.session->state().modeName() << Qt::endl;
    return 0;
}

int cmdCheck(const CliOptions& o) {
    CommandArgs args(o.args);
    const bool force = args.flag(QStringLiteral("--force-repair"));
    if (!args.error().isEmpty()) {
        cliErr() << "quillctl: " << args.error() << Qt::endl;
        return 2;
    }
    // A main database that cannot be opened offers no session to log in to, so the login is made
    // on the system database instead. The command then only points to the restore and returns 1.
    if (const QString damage = unopenableMainDatabase(QDir::currentPath(), o); !damage.isEmpty()) {
        LoginState login;
        if (const int refused = admitOnSystemDatabase(o, 0, damage, login))
            return refused;
        cliErr() << "quillctl: " << Session::mainFile(QDir::currentPath())
                 << " is no longer a database the tables can be read from, so it cannot be "
                    "repaired; restore a backup with: restore FILE --yes"
                 << Qt::endl;
        return 1;
    }
    // --force-repair is handed to the startup as its /fr argument.
    StartupResult r = startCli(o, force ? QStringList{QStringLiteral("/fr")} : QStringList{});
    PasswordInput passwords(o.passwordFile);
    if (const int refused = admitCli(o, *r.session, passwords))
        return refused;
    table_maintenance::CheckReport report = r.check;
    // The startup may have checked the tables already. Its report is then used as it stands, and
    // the check runs here only when it did not.
    if (!r.checked)
        report = table_maintenance::checkTables(r.session->db(), false, terminalFeedback());
    cliOut() << "checked: " << report.checked.size() << " tables, repaired "
             << report.repaired.size() << Qt::endl;
    for (const QString& t : report.repaired)
        cliOut() << "repaired: " << t << Qt::endl;
    for (const QString& t : report.failed)
        cliErr() << "failed: " << t << Qt::endl;
    // Repaired tables still count as success: two repaired and none failed returns 0, while a
    // single failed one returns 1.
    return report.failed.isEmpty() ? 0 : 1;
}

int cmdInfo(const CliOptions& o) {
    if (const int bad = noArguments(o))
        return bad;
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, 0, code);
    if (!s)
        return code;
    // Each table costs one count query, run on the session's database.
    for (const TableDef& t : allTables()) {
        cliOut() << t.qname() << '\t' << rowCount(s->session().db(), t.qname()) << Qt::endl;
    }
    return 0;
}

int cmdUsers(const CliOptions& o) {
    if (const int bad = noArguments(o))
        return bad;
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, kUsersModule, code);
    if (!s)
        return code;
    for (const UserLevel& user : userLevels(s->session().db())) {
        cliOut() << user.name << '\t' << user.access << Qt::endl;
    }
    return 0;
}

// A user changes only their own password, so the login says whose it is; the
// users' maintenance module guards it as it guards the users dialog.
int cmdPasswd(const CliOptions& o) {
    if (const int bad = noArguments(o))
        return bad;
    // Tested before the startup, so nothing is opened when no user was named.
    if (o.user.isNull()) {
        cliErr() << "quillctl: passwd needs --user NAME" << Qt::endl;
        return 2;
    }
    StartupResult r = startCli(o);
    PasswordInput passwords(o.passwordFile);
    if (const int refused = admitCli(o, *r.session, passwords, kUsersModule))
        return refused;
    const std::optional<QString> typed = passwords.next(QStringLiteral("New password: "));
    // When the first read fails the second is not tried, so error() still gives the first reason,
    // and testing retyped alone covers both.
    const std::optional<QString> retyped =
        typed ? passwords.next(QStringLiteral("Retype new password: ")) : std::nullopt;
    if (!retyped) {
        cliErr() << "quillctl: " << passwords.error() << Qt::endl;
        return 1;
    }
    if (const QString problem = newPasswordProblem(*typed, *retyped); !problem.isEmpty()) {
        cliErr() << "quillctl: " << problem << Qt::endl;
        return 1;
    }
    // The record to change is taken from the admitted login and not looked up from the --user
    // text.
    const LoginState& login = r.session->state().login;
    changePassword(r.session->db(), login.userRecord, *typed);
    cliOut() << "password changed for " << login.userName << Qt::endl;
    return 0;
}

}  // namespace

std::vector<CliCommand> systemCommands() {
    return {
        {QStringLiteral("init"),
         QStringLiteral("init                   create, check and seed the data directory"),
         cmdInit},
        {QStringLiteral("check"),
         QStringLiteral("check [--force-repair] check the tables, repairing damaged ones"),
         cmdCheck},
        {QStringLiteral("info"),
         QStringLiteral(
             "info                   one line per table: its name, a tab, its row count"),
         cmdInfo},
        {QStringLiteral("users"),
         QStringLiteral(
             "users                  one line per user: the name, a tab, the access level"),
         cmdUsers},
        {QStringLiteral("passwd"),
         QStringLiteral("passwd                 change the password of the --user"), cmdPasswd},
    };
}
