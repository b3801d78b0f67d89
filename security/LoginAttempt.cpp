/*
 * Checks one login in two steps, name and then password, and keeps the state between them.
 * checkName finds the user and holds the stored hash; checkPassword compares against that hash and
 * refuses while no name has passed. A new name check drops the earlier result, so user() gives a
 * user only after both steps succeeded for the same name. Once either count of tries runs out, the
 * attempt stays closed.
 */
#include "security/LoginAttempt.h"

#include "data/Database.h"
#include "data/ProgramState.h"
#include "data/SecuritySeal.h"
#include "data/TextUtil.h"
#include "security/AccessRules.h"
#include "security/PasswordHash.h"
#include "security/UserRules.h"

namespace {

const QString kNotAllowed = QStringLiteral("Access to this module not allowed");

}  // namespace

LoginAttempt::LoginAttempt(Database& db, qint64 moduleCode, const QString& caption, int nameTries,
                           int passwordTries)
    : db_(db), nameTriesLeft_(nameTries), passwordTriesLeft_(passwordTries) {
    // The dialog pads the code on the right, so a group code alone finds its
    // first sub-function's row.
    const std::optional<ModuleEntry> entry =
        findModule(db_, padRight(moduleText(moduleCode), 7, QLatin1Char('0')));
    // Without a row the level stays 9, which admits users of level 9 or any lower number.
    if (entry)
        moduleLevel_ = entry->level;
    const QString name = entry ? entry->description.trimmed() : QStringLiteral("Unknown");
    // Code 0 comes first, so a caption passed with it is not shown.
    if (moduleCode == 0) {
        moduleLine_ = QStringLiteral("User Login");
    } else if (!caption.isEmpty()) {
        moduleLine_ = caption;
    } else {
        moduleLine_ = titleCase(name);
    }
}

LoginCheck LoginAttempt::checkName(const QString& typed) {
    if (closed_)
        return {LoginStep::Closed, QString()};
    found_.reset();
    passwordPassed_ = false;
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return {LoginStep::Blank, QString()};

    Query q = db_.query(QStringLiteral(
        "SELECT record, password, access, grpname, name FROM mnpsmain ORDER BY record"));
    bool known = false;
    // The loop stops with the query on the matching row, and the code below reads its columns from
    // there.
    while (!known && q.next())
        known = sameUserName(q.text(4), name);
    if (!known) {
        // Only an unknown name costs a try; blank and refused names do not. With 3 tries, the
        // third unknown name closes the login.
        --nameTriesLeft_;
        closed_ = nameTriesLeft_ <= 0;
        return {closed_ ? LoginStep::Closed : LoginStep::TryAgain,
                triesLeftText(QStringLiteral("Name is not valid. "), nameTriesLeft_)};
    }
    // The seal is checked before the access level is used, so a level altered outside the program
    // lets nobody in.
    if (!security_seal::userSound(db_, q.integer(0))) {
        return {LoginStep::Refused,
                QStringLiteral("The record of user %1 was changed outside the program; it "
                               "cannot log in until the users' maintenance saves it again")
                    .arg(q.text(4).trimmed())};
    }
    const int access = static_cast<int>(q.integer(2));
    // A module of level 5 admits users of levels 0 to 5 and refuses level 6.
    if (!levelAllows(moduleLevel_, access))
        return {LoginStep::Refused, kNotAllowed};
    found_ = Found{LoginUser{name, q.integer(0), access, q.text(3)}, q.text(1)};
    return {LoginStep::Passed, QString()};
}

LoginCheck LoginAttempt::checkPassword(const QString& typed) {
    if (closed_)
        return {LoginStep::Closed, QString()};
    // Cleared before any check, so a blank or wrong password after a right one withdraws the
    // login.
    passwordPassed_ = false;
    if (!found_)
        return {LoginStep::Refused, QString()};
    if (typed.trimmed().isEmpty())
        return {LoginStep::Blank, QString()};
    // Only the blank test trims; the password is compared with its spaces as typed.
    if (passwordMatches(typed, found_->passwordHash)) {
        passwordPassed_ = true;
        return {LoginStep::Passed, QString()};
    }
    --passwordTriesLeft_;
    closed_ = passwordTriesLeft_ <= 0;
    return {closed_ ? LoginStep::Closed : LoginStep::TryAgain,
            triesLeftText(QStringLiteral("Password is not correct. "), passwordTriesLeft_)};
}

std::optional<LoginUser> LoginAttempt::user() const {
    if (!passwordPassed_ || !found_)
        return std::nullopt;
    return found_->user;
}

QString LoginAttempt::hintText(const QString& defaultUserLetter) {
    return QStringLiteral(
               "If you have not changed the user name and user password, the default is a "
               "small \"") +
           defaultUserLetter + QStringLiteral("\" (without quotes) for both.");
}

QString LoginAttempt::triesLeftText(const QString& opening, int left) {
    return opening + QStringLiteral("You have ") + QString::number(left) + QStringLiteral(" tr") +
           (left == 1 ? QStringLiteral("y") : QStringLiteral("ies")) + QStringLiteral(" left.");
}

// Nothing is checked here, so the caller must pass a user that has already passed both steps.
void applyLogin(LoginState& state, const LoginUser& user) {
    state.userName = user.typedName;
    state.userRecord = user.record;
    state.accessLevel = user.access;
    state.groupName = user.groupName;
}
