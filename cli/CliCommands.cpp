#include "cli/CliCommands.h"

#include "cli/CliLogin.h"
#include "cli/CliOptions.h"
#include "cli/PasswordInput.h"
#include "data/AppConfig.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/Startup.h"
#include "data/TableMaintenance.h"
#include "security/PasswordChange.h"
#include "security/UserLevels.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <functional>
#include <map>

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

StartupFeedback terminalFeedback() {
    StartupFeedback f;
    f.message = [](const QString& text) { err() << text << Qt::endl; };
    f.error = [](const QString& text) { err() << "error: " << text << Qt::endl; };
    f.warning = [](const QString& text) { err() << "warning: " << text << Qt::endl; };
    return f;
}

StartupResult start(const CliOptions& o, QStringList switches = {}) {
    StartupOptions options;
    options.dataDirectory = QDir::currentPath();
    options.programDirectory = QCoreApplication::applicationDirPath();
    options.arguments = switches;
    options.realEstate = o.realEstate;
    options.config = AppConfig::load();
    StartupResult result = runStartup(options, terminalFeedback());
    if (result.mustEnd) throw DbError(QStringLiteral("Unable to open all data files: ") + result.openError);
    return result;
}

constexpr qint64 kUsersModule = 9000000;

// The same access rules as the program's: 0 when the command may go on.
int admit(const CliOptions& o, Session& session, PasswordInput& passwords, qint64 module = 0) {
    return CliLogin(session, passwords, err()).authorize(o.user, module);
}

qint64 rowCount(Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong();
}

int cmdInit(const CliOptions& o) {
    StartupResult r = start(o);
    PasswordInput passwords(o.passwordFile);
    if (const int refused = admit(o, *r.session, passwords)) return refused;
    // Only an admitted user records the installation's mode.
    if (o.realEstate) writeRealEstateMode(r.session->state().dataDirectory, *o.realEstate);
    Database& db = r.session->db();
    out() << "data directory: " << r.session->state().dataDirectory << Qt::endl;
    out() << "created: " << r.created.size() << " tables" << Qt::endl;
    out() << "checked: " << r.check.checked.size() << " tables, repaired " << r.check.repaired.size()
          << Qt::endl;
    for (const char* t : {"mdaccess", "mnmodcod", "proptype", "srchfld", "prefer", "mnpsmain", "account",
                          "billitem", "srchcmd", "nextnum"}) {
        out() << "rows: " << t << '\t' << rowCount(db, QString::fromLatin1(t)) << Qt::endl;
    }
    out() << "mode: " << r.session->state().modeName() << Qt::endl;
    return 0;
}

int cmdCheck(const CliOptions& o) {
    StartupResult r = start(o, o.forceRepair ? QStringList{QStringLiteral("/fr")} : QStringList{});
    PasswordInput passwords(o.passwordFile);
    if (const int refused = admit(o, *r.session, passwords)) return refused;
    table_maintenance::CheckReport report = r.check;
    if (!r.checked) report = table_maintenance::checkTables(r.session->db(), false, terminalFeedback());
    out() << "checked: " << report.checked.size() << " tables, repaired " << report.repaired.size()
          << Qt::endl;
    for (const QString& t : report.repaired) out() << "repaired: " << t << Qt::endl;
    for (const QString& t : report.failed) err() << "failed: " << t << Qt::endl;
    return report.failed.isEmpty() ? 0 : 1;
}

int cmdInfo(const CliOptions& o) {
    StartupResult r = start(o);
    PasswordInput passwords(o.passwordFile);
    if (const int refused = admit(o, *r.session, passwords)) return refused;
    for (const TableDef& t : allTables()) {
        out() << t.qname() << '\t' << rowCount(r.session->db(), t.qname()) << Qt::endl;
    }
    return 0;
}

int cmdUsers(const CliOptions& o) {
    StartupResult r = start(o);
    PasswordInput passwords(o.passwordFile);
    if (const int refused = admit(o, *r.session, passwords, kUsersModule)) return refused;
    for (const UserLevel& user : userLevels(r.session->db())) {
        out() << user.name << '\t' << user.access << Qt::endl;
    }
    return 0;
}

// A user changes only their own password, so the login says whose it is.
int cmdPasswd(const CliOptions& o) {
    if (o.user.isNull()) {
        err() << "quillctl: passwd needs --user NAME" << Qt::endl;
        return 2;
    }
    StartupResult r = start(o);
    PasswordInput passwords(o.passwordFile);
    if (const int refused = admit(o, *r.session, passwords)) return refused;
    const std::optional<QString> typed = passwords.next(QStringLiteral("New password: "));
    const std::optional<QString> retyped =
        typed ? passwords.next(QStringLiteral("Retype new password: ")) : std::nullopt;
    if (!retyped) {
        err() << "quillctl: " << passwords.error() << Qt::endl;
        return 1;
    }
    if (const QString problem = newPasswordProblem(*typed, *retyped); !problem.isEmpty()) {
        err() << "quillctl: " << problem << Qt::endl;
        return 1;
    }
    const LoginState& login = r.session->state().login;
    changePassword(r.session->db(), login.userRecord, *typed);
    out() << "password changed for " << login.userName << Qt::endl;
    return 0;
}

using Command = std::function<int(const CliOptions&)>;

const std::map<QString, Command>& commands() {
    static const std::map<QString, Command> table = {
        {QStringLiteral("init"), cmdInit},
        {QStringLiteral("check"), cmdCheck},
        {QStringLiteral("info"), cmdInfo},
        {QStringLiteral("users"), cmdUsers},
        {QStringLiteral("passwd"), cmdPasswd},
    };
    return table;
}

}  // namespace

int runCli(const QStringList& arguments) {
    const CliOptions o = CliOptions::parse(arguments);
    if (!o.error.isEmpty()) {
        err() << "quillctl: " << o.error << Qt::endl << usageText();
        return 2;
    }
    const auto it = commands().find(o.command);
    if (it == commands().end()) {
        err() << "quillctl: unknown command " << o.command << Qt::endl << usageText();
        return 2;
    }
    if (!o.dataDirectory.isEmpty()) {
        if (!QDir().mkpath(o.dataDirectory) || !QDir::setCurrent(o.dataDirectory)) {
            err() << "quillctl: cannot use data directory " << o.dataDirectory << Qt::endl;
            return 1;
        }
    }
    try {
        return it->second(o);
    } catch (const std::exception& e) {
        err() << "quillctl: " << QString::fromUtf8(e.what()).simplified() << Qt::endl;
        return 1;
    }
}
