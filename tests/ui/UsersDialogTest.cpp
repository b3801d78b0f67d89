/*
 * Drives the user dialog with simulated keys and clicks, then checks both what it shows and what
 * reaches the mnpsmain table. SetUp adds a second user and opens the dialog with the focus in the
 * grid, so a test starts in browsing state. Insert or Return in the grid starts an edit; retype
 * fills a field and commits it with Return, which sets off the field's check and the focus move.
 * The order of the retype calls therefore matters, since later assertions depend on where the
 * focus went.
 */
#include "UiFixture.h"
#include "security/PasswordHash.h"
#include "security/UserStore.h"
#include "security/ui/UsersDialog.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// The dialog over a data directory holding the default user "q" and "admin"
// (password "Pass1", level 4), shown and active so the focus moves as typed.
class UsersDialogTest : public UiFixture {
  protected:
    void SetUp() override {
        // The base runs first because db() and context(), used below, come from it.
        UiFixture::SetUp();
        // The user is added before the dialog is built, so the grid starts with two rows, and the
        // returned record number is kept to find the row even after a rename.
        admin_ =
            UserStore(db()).add(UserEntry{QStringLiteral("admin"), QStringLiteral("Pass1"),
                                          QStringLiteral("Pass1"), QStringLiteral("4"), false});
        dialog_ = std::make_unique<UsersDialog>(context());
        dialog_->show();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus assertions depend on this call.
        QApplication::setActiveWindow(dialog_.get());
        grid()->setFocus();
    }

    // ASSERT macros need a void function, so a missing widget is reported with EXPECT and its
    // object name.
    template <typename T = QLineEdit>
    T* field(const char* name) {
        T* found = dialog_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTableView* grid() { return field<QTableView>("usersGrid"); }
    QPushButton* button(const char* name) { return field<QPushButton>(name); }

    // Selecting everything first lets one Delete empty the field, so an empty text commits a blank
    // field. Return is what makes the dialog judge the entry.
    static void retype(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static QColor fill(QWidget* w) { return w->palette().color(QPalette::Base); }

    // Finds the row by name, because column 0 shows the name and not the record number; a record
    // with no matching row leaves the selection as it was.
    void selectUser(qint64 record) {
        for (int row = 0; row < grid()->model()->rowCount(); ++row) {
            if (grid()->model()->index(row, 0).data() ==
                db().scalar("SELECT name FROM mnpsmain WHERE record=:r", {{":r", record}})) {
                grid()->selectRow(row);
            }
        }
    }

    // A column name cannot be bound as a parameter, so it is put into the statement while the
    // record is bound. Values come back as text, which is why a level is compared with "4".
    QString stored(const QString& column, qint64 record) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM mnpsmain WHERE record=:r").arg(column),
                    {{":r", record}})
            .toString();
    }

    qint64 admin_ = 0;
    std::unique_ptr<UsersDialog> dialog_;
};

TEST_F(UsersDialogTest, InsertAddsAUserTypedIntoTheFields) {
    // Watches the model for the whole test and aborts on the first inconsistent signal while the
    // new row is added and saved.
    QAbstractItemModelTester tester(grid()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Manage User Names and Passwords"));
    EXPECT_FALSE(field("newName")->isEnabled());

    QTest::keyClick(grid(), Qt::Key_Insert);
    ASSERT_EQ(grid()->model()->rowCount(), 3);
    // The two existing users hold rows 0 and 1, so the unsaved entry is the last row.
    EXPECT_EQ(grid()->model()->index(2, 0).data().toString(), QStringLiteral("<New>"));
    EXPECT_FALSE(grid()->isEnabled());
    EXPECT_FALSE(field("existingPassword")->isEnabled());
    EXPECT_EQ(field("accessLevel")->text(), QStringLiteral("9"));
    EXPECT_EQ(QApplication::focusWidget(), field("newName"));

    retype(field("newName"), QStringLiteral("clerk"));
    EXPECT_EQ(QApplication::focusWidget(), field("newPassword"));
    retype(field("newPassword"), QStringLiteral("Secret"));
    // The trailing blank is deliberate: the verification still passes and the focus moves on to
    // the level.
    retype(field("verifyPassword"), QStringLiteral("Secret "));
    EXPECT_EQ(QApplication::focusWidget(), field("accessLevel"));
    // A level left blank falls back to 9, the value a new user starts with.
    retype(field("accessLevel"), QString());
    EXPECT_EQ(field("accessLevel")->text(), QStringLiteral("9"));
    QTest::keyClick(field<QCheckBox>("override"), Qt::Key_Space);
    ASSERT_TRUE(button("save")->isEnabled());
    QTest::mouseClick(button("save"), Qt::LeftButton);

    const qint64 clerk = db().scalar("SELECT record FROM mnpsmain WHERE name='clerk'").toLongLong();
    // A missing row would read as 0 and fail here, before the column checks run.
    ASSERT_GT(clerk, admin_);
    EXPECT_EQ(stored("access", clerk), QStringLiteral("9"));
    EXPECT_EQ(stored("override", clerk), QStringLiteral("1"));
    // The stored value is a hash, so it is matched against the password and not compared as text.
    EXPECT_TRUE(passwordMatches(QStringLiteral("Secret"), stored("password", clerk)));
    EXPECT_FALSE(dialog_->isEditing());
    EXPECT_TRUE(grid()->isEnabled());
    // Still three rows: the saved user takes the place of the <New> entry.
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    EXPECT_EQ(field("existingName")->text(), QStringLiteral("clerk"));
}

TEST_F(UsersDialogTest, ADuplicateOrBlankNameIsMarkedAndKeepsSaveClosed) {
    QTest::keyClick(grid(), Qt::Key_Insert);
    QLineEdit* name = field("newName");

    // "Q" clashes with the default user "q", so names are compared without regard to case.
    retype(name, QStringLiteral("Q"));
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("User name already entered")});
    EXPECT_EQ(name->toolTip(), QStringLiteral("User name already entered"));
    EXPECT_EQ(fill(name), QColor(Qt::yellow));
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_FALSE(button("save")->isEnabled());

    // Unlike a duplicate, a blank name is marked but lets the focus go on to the next field.
    retype(name, QString());
    EXPECT_EQ(name->toolTip(), QStringLiteral("Field cannot be blank"));
    EXPECT_EQ(QApplication::focusWidget(), field("newPassword"));

    name->setFocus();
    retype(name, QStringLiteral("clerk"));
    EXPECT_EQ(name->toolTip(), QString());
    EXPECT_NE(fill(name), QColor(Qt::yellow));
    EXPECT_EQ(QApplication::focusWidget(), field("newPassword"));

    QTest::keyClicks(field("newPassword"), QStringLiteral("abc"));
    QTest::keyClick(field("newPassword"), Qt::Key_Return);
    retype(field("verifyPassword"), QStringLiteral("abd"));
    EXPECT_EQ(field("verifyPassword")->toolTip(),
              QStringLiteral("Retyped password does not match with new password"));
    EXPECT_FALSE(button("save")->isEnabled());

    // Escape during an edit drops the entry and its row but leaves the dialog open; the last test
    // shows it closing the dialog when nothing is edited.
    QTest::keyClick(field("accessLevel"), Qt::Key_Escape);
    EXPECT_FALSE(dialog_->isEditing());
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM mnpsmain").toInt(), 2);
}

TEST_F(UsersDialogTest, ThreeWrongExistingPasswordsAbandonTheChange) {
    selectUser(admin_);
    QTest::keyClick(grid(), Qt::Key_Return);
    ASSERT_TRUE(dialog_->isEditing());
    EXPECT_FALSE(button("save")->isEnabled());
    retype(field("newName"), QStringLiteral("boss"));
    ASSERT_EQ(QApplication::focusWidget(), field("existingPassword"));

    // Wrong case, a missing last character and an unrelated text each use up one of three tries,
    // so the count runs 2, 1, 0 and the third failure ends the edit.
    for (const char* typed : {"pass1", "Pass", "x"})
        retype(field("existingPassword"), typed);

    EXPECT_EQ(messages().texts(),
              QStringList({QStringLiteral("Password is not correct. You have 2 tries left."),
                           QStringLiteral("Password is not correct. You have 1 try left."),
                           QStringLiteral("Password is not correct. You have 0 tries left.")}));
    EXPECT_FALSE(dialog_->isEditing());
    EXPECT_TRUE(grid()->isEnabled());
    EXPECT_FALSE(field("newName")->isEnabled());
    // The name "boss" typed before the password check must not have been written.
    EXPECT_EQ(stored("name", admin_), QStringLiteral("admin"));
    EXPECT_EQ(stored("access", admin_), QStringLiteral("4"));
    EXPECT_TRUE(passwordMatches(QStringLiteral("Pass1"), stored("password", admin_)));
}

TEST_F(UsersDialogTest, TheRightExistingPasswordOpensTheChange) {
    selectUser(admin_);
    QTest::keyClick(grid(), Qt::Key_Return);
    // The same name in other letters is the user's own, so it does not count as a duplicate.
    retype(field("newName"), QStringLiteral("ADMIN"));
    EXPECT_EQ(field("newName")->toolTip(), QString());
    // The new password stays closed until the existing one is accepted.
    EXPECT_FALSE(field("newPassword")->isEnabled());
    // A trailing blank after the right password is ignored, and no message appears.
    retype(field("existingPassword"), QStringLiteral("Pass1 "));
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().last().toStdString();
    ASSERT_EQ(QApplication::focusWidget(), field("newPassword"));
    EXPECT_EQ(field("accessLevel")->text(), QStringLiteral("4"));

    retype(field("newPassword"), QStringLiteral("Fresh"));
    retype(field("verifyPassword"), QStringLiteral("Fresh"));
    retype(field("accessLevel"), QStringLiteral("2"));
    QTest::mouseClick(button("save"), Qt::LeftButton);

    EXPECT_EQ(stored("name", admin_), QStringLiteral("ADMIN"));
    EXPECT_EQ(stored("access", admin_), QStringLiteral("2"));
    EXPECT_TRUE(passwordMatches(QStringLiteral("Fresh"), stored("password", admin_)));
    EXPECT_FALSE(dialog_->isEditing());
}

TEST_F(UsersDialogTest, DeleteAsksFirstAndEscapeClosesWhileBrowsing) {
    selectUser(admin_);
    // The answer is set before the key press, because the question is asked while the key is being
    // handled.
    messages().answer(Answer::No);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(messages().questions,
              QStringList{QStringLiteral("Are you sure you want to delete this user?")});
    EXPECT_EQ(db().scalar("SELECT count(*) FROM mnpsmain").toInt(), 2);

    messages().answer(Answer::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    // No row gives an invalid value, which is how the deletion shows.
    EXPECT_FALSE(db().scalar("SELECT 1 FROM mnpsmain WHERE record=:r", {{":r", admin_}}).isValid());
    EXPECT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(field("existingName")->text(), QStringLiteral("q"));

    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_FALSE(dialog_->isVisible());
}
