/*
 * Drives the program date dialog with real key and mouse events and checks its captions, its date
 * validation and its effect on the session. The fixture starts from 15 March 2024 and counts the
 * calls to the refresh callback. A test can thus tell a confirmed change, which alters the date
 * and refreshes once, from a cancelled one, which does neither.
 */
#include "processes/ui/ProgramDateDialog.h"
#include "tests/ui/IsoDate.h"
#include "tests/ui/UiFixture.h"
#include "ui/DateField.h"
#include "ui/FieldMarker.h"

#include <QPushButton>

class ProgramDateDialogTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        session().state().programDate = QDate(2024, 3, 15);
        context().refreshProgramDate = [this] { ++refreshes; };
    }

    // The window is made active before the field gets the focus, since Qt gives keyboard focus
    // only within the active window and the leave checks depend on focus moving.
    static void open(ProgramDateDialog& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.newDateField()->setFocus();
    }

    // Selecting the old text first makes the typed digits replace it. Empty input needs its own
    // branch, because keyClicks with no characters sends nothing and the old date would stay.
    static void retype(DateField* field, const QString& digits) {
        field->selectAll();
        if (digits.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Delete);
        } else {
            QTest::keyClicks(field, digits);
        }
    }

    int refreshes = 0;
};

TEST_F(ProgramDateDialogTest, CaptionsFollowTheCaller) {
    struct Case {
        bool atStartup;
        std::string title;
        std::string button;
    };
    for (const Case& c : {Case{true, "Select Program Date", "&Select"},
                          Case{false, "Change Program Date", "&Change"}}) {
        ProgramDateDialog dialog(context(), c.atStartup);
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.title);
        EXPECT_EQ(dialog.confirmButton()->text().toStdString(), c.button);
        EXPECT_EQ(dialog.newDateField()->text().toStdString(), "15/03/2024");
    }
}

// An emptied field is marked while the focus is still in it, and leaving it does not lift the
// mark. Typing a full date clears the mark without the field being left.
TEST_F(ProgramDateDialogTest, BlankDateDisablesConfirmUntilADateIsTyped) {
    ProgramDateDialog dialog(context(), false);
    open(dialog);
    DateField* field = dialog.newDateField();
    auto* marker = dialog.findChild<FieldMarker*>();

    retype(field, QString());
    EXPECT_FALSE(dialog.confirmButton()->isEnabled());
    EXPECT_EQ(marker->reason(field).toStdString(), "Date cannot be blank");
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_FALSE(dialog.confirmButton()->isEnabled());

    field->setFocus();
    retype(field, QStringLiteral("31012024"));
    EXPECT_TRUE(dialog.confirmButton()->isEnabled());
    EXPECT_FALSE(marker->isMarked(field));
}

// Six digits are read as day, month and two-digit year, so 010225 becomes 1 February 2025. The
// inner block destroys the cancelled dialog before the second one opens.
TEST_F(ProgramDateDialogTest, ConfirmSetsTheProgramDateAndCancelKeepsIt) {
    {
        ProgramDateDialog dialog(context(), false);
        open(dialog);
        retype(dialog.newDateField(), QStringLiteral("010225"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(iso(session().state().programDate), "2024-03-15");
        EXPECT_EQ(refreshes, 0);
    }
    ProgramDateDialog dialog(context(), true);
    open(dialog);
    retype(dialog.newDateField(), QStringLiteral("010225"));
    QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(iso(session().state().programDate), "2025-02-01");
    EXPECT_EQ(refreshes, 1);
}

// 31 February has all its digits, so Confirm stays enabled during typing. The calendar check runs
// on Tab, and only then is the field marked and the button disabled.
TEST_F(ProgramDateDialogTest, ImpossibleDateIsRefusedOnLeaving) {
    ProgramDateDialog dialog(context(), false);
    open(dialog);
    DateField* field = dialog.newDateField();
    retype(field, QStringLiteral("31022024"));
    EXPECT_TRUE(dialog.confirmButton()->isEnabled());
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_FALSE(dialog.confirmButton()->isEnabled());
    EXPECT_EQ(dialog.findChild<FieldMarker*>()->reason(field).toStdString(), "Date is not valid");
}
