/*
 * Decides whether a quillctl command may run, from the module's access level and, with --user, a
 * login by password. authorize first settles the start-up access, by login or at the current
 * level, and then checks the command's own module at the level reached. The login state is held by
 * reference, so a login stays in force for the caller after this object is gone.
 */
#include "cli/CliLogin.h"

#include "cli/PasswordInput.h"
#include "data/ModuleCodes.h"
#include "data/Session.h"
#include "security/AccessRules.h"
#include "security/LoginAttempt.h"

#include <QTextStream>
#include <optional>

namespace {

const QString kBlankReason = QStringLiteral("Field cannot be blank");

}  // namespace

CliLogin::CliLogin(Session& session, PasswordInput& passwords, QTextStream& err)
    : db_(session.db()),
      login_(session.state().login),
      tables_(&session.tables()),
      passwords_(passwords),
      err_(err) {}

// Leaves tables_ null, so authorize takes no tables into use on this path.
CliLogin::CliLogin(Database& db, LoginState& login, PasswordInput& passwords, QTextStream& err)
    : db_(db), login_(login), passwords_(passwords), err_(err) {}

int CliLogin::authorize(const QString& user, qint64 commandModule) {
    // Optional because they need tables_; declared out here so that both tables stay in use
    // through the login and the module checks.
    std::optional<TableUse> modules;
    std::optional<TableUse> users;
    if (tables_) {
        modules.emplace(*tables_, QStringLiteral("mnmodcod"));
        users.emplace(*tables_, QStringLiteral("mnpsmain"));
    }
    // Null means that --user was not given. An empty name that is not null counts as given and is
    // refused as blank in logIn.
    const bool userGiven = !user.isNull();
    const int loggedIn = userGiven ? logIn(user) : checkModule(module::kAccessProgram, false);
    if (loggedIn != 0 || commandModule == 0)
        return loggedIn;
    return checkModule(commandModule, userGiven);
}

// A missing module only draws a warning; the verdict's allowed flag alone decides. The refusal
// suggests --user only to someone who has not used it.
int CliLogin::checkModule(qint64 module, bool userGiven) {
    const AccessVerdict verdict = checkModuleAccess(db_, module, login_.accessLevel);
    if (verdict.missing)
        err_ << "warning: " << missingModuleMessage(module) << Qt::endl;
    if (verdict.allowed)
        return 0;
    if (userGiven)
        return refuse(QStringLiteral("Access to this module not allowed"));
    return refuse(LoginAttempt(db_, module).moduleLine() +
                  QStringLiteral(" needs a login: give --user NAME"));
}

// From a file there is one password to try; at the terminal the dialog's
// three. The name cannot be typed again, so it has one try either way.
int CliLogin::logIn(const QString& user) {
    LoginAttempt attempt(db_, module::kAccessProgram, QString(), 1,
                         passwords_.fromFile() ? 1 : LoginAttempt::kTries);
    const LoginCheck name = attempt.checkName(user);
    if (name.step == LoginStep::Blank)
        return refuse(kBlankReason);
    if (name.step != LoginStep::Passed)
        return refuse(name.message);
    while (!attempt.closed()) {
        const std::optional<QString> typed = passwords_.next(QStringLiteral("Password: "));
        if (!typed)
            return refuse(passwords_.error());
        const LoginCheck password = attempt.checkPassword(*typed);
        if (password.step == LoginStep::Passed) {
            // Must come before authorize checks the command's module, which reads the level from
            // this same login state.
            applyLogin(login_, *attempt.user());
            return 0;
        }
        const QString reason = password.step == LoginStep::Blank ? kBlankReason : password.message;
        // A file's password would be the same on a second try, so the first failure ends it; at
        // the terminal the loop asks again until the attempt closes.
        if (passwords_.fromFile() || password.step == LoginStep::Closed)
            return refuse(reason);
        err_ << reason << Qt::endl;
    }
    return kRefusedExitCode;
}

int CliLogin::refuse(const QString& reason) {
    err_ << "quillctl: " << reason << Qt::endl;
    return kRefusedExitCode;
}
