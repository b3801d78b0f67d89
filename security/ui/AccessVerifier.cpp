/*
 * Decides whether a command may run, asking for another user when the current level does not
 * suffice. verifyAccess checks the module first and opens the dialog only if that fails or the
 * caption demands a new login. The start-up and new-user logins both go through it with setUser
 * on, so the session takes over the user who passed.
 */
#include "security/ui/AccessVerifier.h"

#include "data/ModuleCodes.h"
#include "data/Session.h"
#include "security/AccessRules.h"
#include "security/ui/LoginDialog.h"
#include "ui/AppContext.h"
#include "ui/MessageService.h"

#include <QApplication>

namespace {

bool showLogin(AppContext& ctx, qint64 moduleCode, bool setUser, const QString& caption) {
    LoginDialog dialog(ctx, moduleCode, caption, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Without setUser the login approves this one request and the current user stays as before.
    if (setUser) {
        applyLogin(ctx.session.state().login, dialog.user());
        if (ctx.refreshUserStatus)
            ctx.refreshUserStatus();
    }
    return true;
}

}  // namespace

bool verifyAccess(AppContext& ctx, qint64 moduleCode, bool setUser, const QString& caption) {
    Session& session = ctx.session;
    // Both objects live until the function returns, so they span the login dialog as well as the
    // check.
    TableUse modules(session.tables(), QStringLiteral("mnmodcod"));
    TableUse users(session.tables(), QStringLiteral("mnpsmain"));
    const AccessVerdict verdict =
        checkModuleAccess(session.db(), moduleCode, session.state().login.accessLevel);
    // This only warns; whether access is granted still rests on `allowed`.
    if (verdict.missing)
        ctx.messages.warning(missingModuleMessage(moduleCode));
    // The new-user caption forces the dialog even where the current level would do.
    if (verdict.allowed && caption != QLatin1String(kLoginNewUserCaption))
        return true;
    return showLogin(ctx, moduleCode, setUser, caption);
}

bool startupLogin(AppContext& ctx) {
    return verifyAccess(ctx, module::kAccessProgram, true);
}

void loginNewUser(AppContext& ctx) {
    LoginState& login = ctx.session.state().login;
    const QString previousName = login.userName;
    const int previousLevel = login.accessLevel;
    // Drops to the least privileged level while the login is pending. A successful login
    // overwrites it through applyLogin; otherwise the saved name and level are put back.
    login.accessLevel = 9;
    if (!verifyAccess(ctx, module::kAccessProgram, true, QLatin1String(kLoginNewUserCaption))) {
        login.userName = previousName;
        login.accessLevel = previousLevel;
    }
    if (ctx.refreshUserStatus)
        ctx.refreshUserStatus();
}
