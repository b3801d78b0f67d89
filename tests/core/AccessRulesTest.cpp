/*
 * Tests who may enter a module and how a login runs, against the database of a started data
 * directory. The fixture writes module levels and users straight into their tables and then renews
 * the seals, since plain SQL leaves those as they were. The login tests drive a LoginAttempt
 * through its order of name first, then password, and check the step and message of each answer.
 * Every test that needs stored data goes through the fixture; the hint text at the end does
 * without it.
 */
#include "data/ModuleCodes.h"
#include "data/ProgramState.h"
#include "data/SecuritySeal.h"
#include "security/AccessRules.h"
#include "security/LoginAttempt.h"
#include "security/PasswordHash.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class AccessRulesTest : public StartedDataDir {
  protected:
    // The row count is checked because an update of an unknown module succeeds while changing
    // nothing. A failed ASSERT leaves only this helper, not the test that called it.
    void setModuleLevel(qint64 module, int level) {
        const int changed = db().execute(
            QStringLiteral("UPDATE mnmodcod SET modaccess=:level WHERE module=:module"),
            {{":level", level}, {":module", moduleText(module)}});
        security_seal::sealAllModules(db());
        ASSERT_EQ(changed, 1) << "module " << module;
    }

    void addUser(const QString& name, const QString& password, int access) {
        db().execute(QStringLiteral("INSERT INTO mnpsmain (name, password, access, grpname) "
                                    "VALUES (:name, :password, :access, 'CLERKS')"),
                     {{":name", name}, {":password", hashPassword(password)}, {":access", access}});
        // Has to follow the insert directly, as lastInsertId is how the new user's row is found.
        security_seal::sealUser(db(), db().lastInsertId());
    }
};

// Must be a module that the started database already holds, or setModuleLevel fails on its row
// count.
constexpr qint64 kClientsList = 1000200;

TEST_F(AccessRulesTest, ModuleLevelMustBeAtLeastTheUserLevel) {
    struct Case {
        int moduleLevel;
        int userLevel;
        bool allowed;
    };
    // Access is given when the module's level is not below the user's: 5 against 5 passes, 3
    // against 5 does not. A user with level 0 therefore passes even a module at 0, while level 1
    // is refused there.
    const std::vector<Case> cases = {{9, 9, true}, {5, 5, true},  {3, 5, false},
                                     {0, 0, true}, {0, 1, false}, {9, 0, true}};
    for (const Case& c : cases) {
        setModuleLevel(kClientsList, c.moduleLevel);
        const AccessVerdict verdict = checkModuleAccess(db(), kClientsList, c.userLevel);
        EXPECT_EQ(verdict.allowed, c.allowed) << c.moduleLevel << " vs user " << c.userLevel;
        // A refusal because of the level must not look like a module without an entry.
        EXPECT_FALSE(verdict.missing);
    }
}

TEST_F(AccessRulesTest, MissingModuleIsLetThroughAndCodeZeroIsRefused) {
    // An unlisted module is allowed even at user level 9, with the missing flag telling the caller
    // to report it. Code 0 below is refused even at level 0, and without that flag.
    const AccessVerdict missing = checkModuleAccess(db(), 1234567, 9);
    EXPECT_TRUE(missing.allowed);
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missingModuleMessage(1234567),
              QStringLiteral("Module 1234567 not in module access file"));

    const AccessVerdict zero = checkModuleAccess(db(), 0, 0);
    EXPECT_FALSE(zero.allowed);
    EXPECT_FALSE(zero.missing);
}

TEST_F(AccessRulesTest, ModuleLineNamesWhatTheLoginIsFor) {
    struct Case {
        qint64 module;
        QString caption;
        QString line;
    };
    // Code 0 ignores the caption, while kAccessProgram shows it when there is one and falls back
    // to its own text otherwise. A code that is not known still yields a line, not an error.
    const std::vector<Case> cases = {
        {0, QString(), QStringLiteral("User Login")},
        {0, QStringLiteral("Login New User"), QStringLiteral("User Login")},
        {module::kAccessProgram, QString(), QStringLiteral("Access Program")},
        {module::kAccessProgram, QStringLiteral("Login New User"),
         QStringLiteral("Login New User")},
        {99999, QString(), QStringLiteral("Access Program")},
        {1234567, QString(), QStringLiteral("Unknown")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoginAttempt(db(), c.module, c.caption).moduleLine(), c.line) << c.module;
    }
}

TEST_F(AccessRulesTest, AttemptsCountDownAndCloseAfterTheThird) {
    addUser(QStringLiteral("clerk"), QStringLiteral("secret"), 3);
    struct Expected {
        LoginStep step;
        QString text;
    };
    // The first wrong name already uses one of three tries, so the count shown runs 2, 1, 0, with
    // the singular at 1. The answer showing 0 is also the one that closes the attempt.
    const std::vector<Expected> names = {
        {LoginStep::TryAgain, QStringLiteral("Name is not valid. You have 2 tries left.")},
        {LoginStep::TryAgain, QStringLiteral("Name is not valid. You have 1 try left.")},
        {LoginStep::Closed, QStringLiteral("Name is not valid. You have 0 tries left.")},
    };
    LoginAttempt byName(db(), module::kAccessProgram);
    for (const Expected& e : names) {
        const LoginCheck check = byName.checkName(QStringLiteral("nobody"));
        EXPECT_EQ(check.step, e.step);
        EXPECT_EQ(check.message, e.text);
    }
    EXPECT_TRUE(byName.closed());
    // Once closed, an attempt stays closed: even a valid name is turned away.
    EXPECT_EQ(byName.checkName(QStringLiteral("clerk")).step, LoginStep::Closed);

    // A fresh attempt starts with all its tries, so the wrong names above do not count against the
    // passwords.
    LoginAttempt byPassword(db(), module::kAccessProgram);
    ASSERT_EQ(byPassword.checkName(QStringLiteral("clerk")).step, LoginStep::Passed);
    const QStringList passwordTexts = {
        QStringLiteral("Password is not correct. You have 2 tries left."),
        QStringLiteral("Password is not correct. You have 1 try left."),
        QStringLiteral("Password is not correct. You have 0 tries left.")};
    for (const QString& text : passwordTexts) {
        // Differs from the stored password only in its capital letter, which shows that passwords,
        // unlike names, are compared with regard to case.
        EXPECT_EQ(byPassword.checkPassword(QStringLiteral("Secret")).message, text);
    }
    EXPECT_TRUE(byPassword.closed());
    EXPECT_EQ(byPassword.checkPassword(QStringLiteral("secret")).step, LoginStep::Closed);
    // Passing the name check alone must not leave a user behind.
    EXPECT_FALSE(byPassword.user().has_value());
}

TEST_F(AccessRulesTest, LoginFoldsTheCaseOfAnyLetter) {
    addUser(QStringLiteral("ärne"), QStringLiteral("secret"), 3);
    LoginAttempt attempt(db(), module::kAccessProgram);
    // A fold limited to ASCII letters would keep Ä and ä apart and fail here.
    EXPECT_EQ(attempt.checkName(QStringLiteral("ÄRNE")).step, LoginStep::Passed);
    EXPECT_EQ(attempt.checkPassword(QStringLiteral("secret")).step, LoginStep::Passed);
}

TEST_F(AccessRulesTest, NameInAnyCaseAndPasswordWithSpacesLogIn) {
    addUser(QStringLiteral("clerk"), QStringLiteral("secret"), 3);
    LoginAttempt attempt(db(), module::kAccessProgram);
    // A password before any name is refused, even though it is the right one for clerk, and the
    // attempt can still go on to succeed.
    EXPECT_EQ(attempt.checkPassword(QStringLiteral("secret")).step, LoginStep::Refused);
    EXPECT_EQ(attempt.checkName(QStringLiteral("CLERK")).step, LoginStep::Passed);
    // Spaces alone count as blank, not as a wrong password, while the trailing space in the next
    // line does not spoil a correct one.
    EXPECT_EQ(attempt.checkPassword(QStringLiteral("  ")).step, LoginStep::Blank);
    EXPECT_EQ(attempt.checkPassword(QStringLiteral("secret ")).step, LoginStep::Passed);

    const std::optional<LoginUser> user = attempt.user();
    ASSERT_TRUE(user.has_value());
    // The name is kept as typed, not as stored in lower case, and applyLogin carries that form
    // into the login state.
    EXPECT_EQ(user->typedName, QStringLiteral("CLERK"));
    EXPECT_EQ(user->access, 3);
    EXPECT_EQ(user->groupName, QStringLiteral("CLERKS"));

    LoginState state;
    applyLogin(state, *user);
    EXPECT_EQ(state.userName, QStringLiteral("CLERK"));
    EXPECT_EQ(state.userRecord, user->record);
    EXPECT_GT(state.userRecord, 0);
    EXPECT_EQ(state.accessLevel, 3);
    EXPECT_EQ(state.groupName, QStringLiteral("CLERKS"));
}

TEST_F(AccessRulesTest, UserAboveTheModuleLevelIsRefusedWithoutUsingAnAttempt) {
    addUser(QStringLiteral("clerk"), QStringLiteral("secret"), 5);
    setModuleLevel(kClientsList, 3);
    LoginAttempt attempt(db(), kClientsList);
    EXPECT_EQ(attempt.moduleLevel(), 3);
    // Four rounds are one more than the tries allowed, so the attempt would be closed by the last
    // if these refusals counted.
    for (int i = 0; i < 4; ++i) {
        const LoginCheck check = attempt.checkName(QStringLiteral("clerk"));
        EXPECT_EQ(check.step, LoginStep::Refused);
        EXPECT_EQ(check.message, QStringLiteral("Access to this module not allowed"));
    }
    // The first unknown name leaves 2 tries, which proves that none was used up before it.
    EXPECT_EQ(attempt.checkName(QStringLiteral("nobody")).message,
              QStringLiteral("Name is not valid. You have 2 tries left."));
    // This user is not added here but comes with the started database; its level must be 3 or
    // lower to pass this module.
    EXPECT_EQ(attempt.checkName(QStringLiteral("Q")).step, LoginStep::Passed);
}

// hintText is static and works on its argument alone, so a plain TEST without a data directory is
// enough.
TEST(LoginHint, NamesTheDefaultUserLetter) {
    EXPECT_EQ(LoginAttempt::hintText(QStringLiteral("q")),
              QStringLiteral("If you have not changed the user name and user password, the default "
                             "is a small \"q\" (without quotes) for both."));
}

}  // namespace
