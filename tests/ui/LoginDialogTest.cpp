/*
 * Checks the login dialog through the calls that open it: the login at start-up, the approval of a
 * single module, and the change of user. Each of these calls blocks in a modal loop, so a test
 * first registers a script with whenShown and then makes the call; the script runs inside that
 * loop and types like a user. Afterwards the test reads the call's result, the collected messages,
 * the session's login state and the count of status refreshes.
 */
#include "UiFixture.h"

#include "data/ModuleCodes.h"
#include "data/SecuritySeal.h"
#include "security/AccessRules.h"
#include "security/PasswordHash.h"
#include "security/ui/AccessVerifier.h"
#include "security/ui/LoginDialog.h"
#include "ui/OverwriteLineEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

constexpr qint64 kClientsList = 1000200;

class LoginDialogTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Counts the refreshes so that tests can tell a changed login from a one-off approval,
        // which must leave the count at 0.
        context().refreshUserStatus = [this] { ++refreshes_; };
        // A lower number means more rights: level 3 passes a module set to 3 or 5, while level 5
        // is refused by a module set to 3.
        clerk_ = addUser(QStringLiteral("clerk"), QStringLiteral("secret"), 3);
        addUser(QStringLiteral("junior"), QStringLiteral("junior"), 5);
    }

    qint64 addUser(const QString& name, const QString& password, int access) {
        db().execute(QStringLiteral("INSERT INTO mnpsmain (name, password, access, grpname) "
                                    "VALUES (:name, :password, :access, 'OFFICE')"),
                     {{":name", name}, {":password", hashPassword(password)}, {":access", access}});
        // The row must exist before it can be sealed, as the seal is addressed by record number.
        // The return below gives the user's record only as long as sealing inserts no row of its
        // own.
        security_seal::sealUser(db(), db().lastInsertId());
        return db().lastInsertId();
    }

    void setModuleLevel(qint64 module, int level) {
        db().execute(QStringLiteral("UPDATE mnmodcod SET modaccess=:level WHERE module=:module"),
                     {{":level", level}, {":module", moduleText(module)}});
        // The level was changed by direct SQL, so the seals are made anew before the access check
        // reads the row.
        security_seal::sealAllModules(db());
    }

    // Drives the next modal login once it is shown; whatever the script does,
    // the dialog is rejected at the end so no test can hang on it.
    void whenShown(std::function<void(LoginDialog*)> script) {
        driver_.setSingleShot(true);
        QObject::connect(&driver_, &QTimer::timeout, [this, script] {
            auto* dialog = qobject_cast<LoginDialog*>(QApplication::activeModalWidget());
            shown_ = dialog != nullptr;
            if (!dialog)
                return;
            // QApplication::focusWidget answers for the active window, so the focus checks in the
            // scripts need the dialog to be active.
            QApplication::setActiveWindow(dialog);
            script(dialog);
            // A dialog the script has already closed keeps its own result; only one still open is
            // rejected.
            if (dialog->isVisible())
                dialog->reject();
        });
        // A zero timer fires at the next turn of an event loop, which here is the dialog's own
        // modal loop.
        driver_.start(0);
    }

    static void enter(QLineEdit* field, const QString& text) {
        field->setFocus();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    int refreshes_ = 0;
    bool shown_ = false;
    qint64 clerk_ = 0;

  private:
    QTimer driver_;
};

TEST_F(LoginDialogTest, StartupLoginWithARestrictedProgramLogsTheUserIn) {
    // Level 5 restricts the program, yet still admits the clerk, whose level is 3.
    setModuleLevel(module::kAccessProgram, 5);
    whenShown([](LoginDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Module Access Verification"));
        EXPECT_EQ(d->moduleLine(), QStringLiteral("Access Program"));
        EXPECT_FALSE(d->okButton()->isEnabled());
        EXPECT_FALSE(d->passwordField()->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), d->nameField());

        // The name is matched without regard to case, and the session later holds it as typed, in
        // capitals.
        enter(d->nameField(), QStringLiteral("CLERK"));
        EXPECT_TRUE(d->passwordField()->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), d->passwordField());

        // The password is case-sensitive. A wrong one costs a try, is emptied from the field and
        // leaves the focus there.
        enter(d->passwordField(), QStringLiteral("Secret"));
        EXPECT_EQ(d->passwordField()->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), d->passwordField());
        EXPECT_FALSE(d->okButton()->isEnabled());

        // The trailing blank does not spoil the match.
        enter(d->passwordField(), QStringLiteral("secret "));
        EXPECT_EQ(QApplication::focusWidget(), d->okButton());
        ASSERT_TRUE(d->okButton()->isEnabled());
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(startupLogin(context()));
    EXPECT_TRUE(shown_);
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Password is not correct. You have 2 tries left.")});
    const LoginState& login = session().state().login;
    EXPECT_EQ(login.userName, QStringLiteral("CLERK"));
    EXPECT_EQ(login.userRecord, clerk_);
    EXPECT_EQ(login.accessLevel, 3);
    EXPECT_EQ(login.groupName, QStringLiteral("OFFICE"));
    EXPECT_EQ(refreshes_, 1);
}

// The current user's level 5 is not enough for a module at level 3, so somebody with more rights
// has to approve it.
TEST_F(LoginDialogTest, HigherUserApprovesOneActionWithoutBecomingTheCurrentUser) {
    session().state().login = LoginState{QStringLiteral("junior"), 2, 5, QString()};
    setModuleLevel(kClientsList, 3);
    whenShown([](LoginDialog* d) {
        EXPECT_EQ(d->moduleLine(), QStringLiteral("Print Clients' List"));
        // A known name with too low a right is turned back at the name field, before a password
        // can be entered.
        enter(d->nameField(), QStringLiteral("junior"));
        EXPECT_EQ(QApplication::focusWidget(), d->nameField());
        EXPECT_FALSE(d->passwordField()->isEnabled());
        d->nameField()->clear();
        enter(d->nameField(), QStringLiteral("clerk"));
        enter(d->passwordField(), QStringLiteral("secret"));
        QTest::keyClick(d->okButton(), Qt::Key_Return);
    });
    EXPECT_TRUE(verifyAccess(context(), kClientsList));
    EXPECT_TRUE(shown_);
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(messages().shown[0].kind, MessageKind::Information);
    EXPECT_EQ(messages().last(), QStringLiteral("Access to this module not allowed"));
    // The approval counts for this call only: the login stays with junior and no refresh takes
    // place.
    EXPECT_EQ(session().state().login.userName, QStringLiteral("junior"));
    EXPECT_EQ(session().state().login.accessLevel, 5);
    EXPECT_EQ(refreshes_, 0);
}

TEST_F(LoginDialogTest, ThreeUnknownNamesCloseTheDialog) {
    setModuleLevel(kClientsList, 3);
    session().state().login.accessLevel = 5;
    bool closedByRules = false;
    whenShown([&closedByRules](LoginDialog* d) {
        // The hint adds the first message, so the warnings about names begin at index 1.
        QTest::mouseClick(d->hintButton(), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), d->nameField());
        for (const char* name : {"ann", "bob", "cy"}) {
            d->nameField()->clear();
            enter(d->nameField(), QString::fromLatin1(name));
        }
        // Read inside the script, because whenShown rejects a dialog that is still open and would
        // hide the difference.
        closedByRules = !d->isVisible();
    });
    EXPECT_FALSE(verifyAccess(context(), kClientsList));
    EXPECT_TRUE(closedByRules);
    EXPECT_EQ(
        messages().texts(),
        (QStringList{QStringLiteral("If you have not changed the user name and user password, "
                                    "the default is a small \"q\" (without quotes) for both."),
                     QStringLiteral("Name is not valid. You have 2 tries left."),
                     QStringLiteral("Name is not valid. You have 1 try left."),
                     QStringLiteral("Name is not valid. You have 0 tries left.")}));
    EXPECT_EQ(messages().shown[1].kind, MessageKind::Warning);
}

TEST_F(LoginDialogTest, CancelledLoginNewUserKeepsThePreviousUser) {
    session().state().login =
        LoginState{QStringLiteral("clerk"), clerk_, 3, QStringLiteral("OFFICE")};
    // Starts at -1, a value no login sets here, so a script that never ran cannot pass the check
    // for 9.
    int levelWhileAsking = -1;
    whenShown([this, &levelWhileAsking](LoginDialog* d) {
        EXPECT_EQ(d->moduleLine(), QStringLiteral("Login New User"));
        // While the dialog asks, the session's level is 9 instead of the clerk's 3. Cancelling
        // brings the earlier login back.
        levelWhileAsking = session().state().login.accessLevel;
        enter(d->nameField(), QStringLiteral("junior"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    loginNewUser(context());
    EXPECT_TRUE(shown_);
    EXPECT_EQ(levelWhileAsking, 9);
    EXPECT_EQ(session().state().login.userName, QStringLiteral("clerk"));
    EXPECT_EQ(session().state().login.accessLevel, 3);
    EXPECT_EQ(refreshes_, 1);
}

// A module without a row is let through with a warning and no dialog. The second round shows that
// the warning is not held back after the first.
TEST_F(LoginDialogTest, MissingModuleWarnsEachTimeAndRuns) {
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(verifyAccess(context(), 1234567));
    EXPECT_EQ(messages().texts(),
              QStringList(2, QStringLiteral("Module 1234567 not in module access file")));
}

}  // namespace
