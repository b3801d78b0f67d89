/*
 * Checks the dialog in which the company name is typed twice, confirmed by a question and then
 * fixed. The helpers work the two fields and the buttons as an operator would, and the outcome is
 * read in two places that must agree: the stored preferences and the name held by the running
 * session. The tests cover untouched and blank fields, both answers to the question, cancelling,
 * and a name that was stored by someone else in the meantime.
 */
#include "data/StoreLocation.h"
#include "shell/ui/CompanyNameDialog.h"
#include "tests/ui/UiFixture.h"
#include "ui/OverwriteLineEdit.h"

#include <QPushButton>

class CompanyNameDialogTest : public UiFixture {
  protected:
    static void open(CompanyNameDialog& dialog) {
        dialog.show();
        // Qt gives keyboard focus to widgets of the active window, and the leaving of a field,
        // which these tests rely on, needs that focus.
        QApplication::setActiveWindow(&dialog);
    }

    // The closing Tab matters, since presets and capitals are applied when the field is left. An
    // empty text types nothing, which leaves the field blank at that moment.
    static void retype(OverwriteLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // The text must include the mnemonic mark, as in Sa&ve. The result is null when no button
    // matches.
    static QPushButton* button(CompanyNameDialog& dialog, const QString& text) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }

    std::string storedName() {
        return db().scalar(QStringLiteral("SELECT coname FROM prefer")).toString().toStdString();
    }
    // Turns to 1 once a name has been confirmed, and stays 0 through refusals and cancelling.
    int storedSet() { return db().scalar(QStringLiteral("SELECT conameset FROM prefer")).toInt(); }
};

// The two fields start with different texts, so pressing Save on an untouched dialog fails the
// comparison. The refusal must come before the question, leave the dialog open and store nothing.
TEST_F(CompanyNameDialogTest, PresetTextsAreNotTheSameName) {
    CompanyNameDialog dialog(context());
    open(dialog);
    EXPECT_EQ(dialog.nameField()->text().toStdString(), "*Change Me*");
    EXPECT_EQ(dialog.reconfirmField()->text().toStdString(), "*Change Me 2*");

    QTest::mouseClick(button(dialog, QStringLiteral("Sa&ve")), Qt::LeftButton);
    EXPECT_EQ(messages().last().toStdString(), "Names are not the same");
    EXPECT_EQ(messages().shown.back().kind, MessageKind::Error);
    EXPECT_TRUE(messages().questions.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(storedSet(), 0);
}

TEST_F(CompanyNameDialogTest, BlankFieldsAreRefilledOnLeaving) {
    CompanyNameDialog dialog(context());
    open(dialog);
    retype(dialog.nameField(), QString());
    EXPECT_EQ(dialog.nameField()->text().toStdString(), "*Change Me*");
    retype(dialog.reconfirmField(), QString());
    EXPECT_EQ(dialog.reconfirmField()->text().toStdString(), "*Change Me 2*");
}

TEST_F(CompanyNameDialogTest, OnlyAConfirmedNameIsStored) {
    struct Case {
        Answer answer;
        bool stored;
    };
    const std::string before = storedName();
    // The session's name is noted apart from the stored one, as the two need not be equal before a
    // name is set.
    const std::string beforeInUse = session().state().companyName.toStdString();
    // The No case has to run first. A Yes sets the stored flag to 1 for the rest of the test, and
    // the check for 0 would then fail.
    for (const Case& c : {Case{Answer::No, false}, Case{Answer::Yes, true}}) {
        CompanyNameDialog dialog(context());
        open(dialog);
        retype(dialog.nameField(), QStringLiteral("linden estates"));
        retype(dialog.reconfirmField(), QStringLiteral("linden estates"));
        EXPECT_EQ(dialog.nameField()->text().toStdString(), "LINDEN ESTATES");
        messages().answer(c.answer);
        QTest::mouseClick(button(dialog, QStringLiteral("Sa&ve")), Qt::LeftButton);
        EXPECT_EQ(messages().questions.last().toStdString(),
                  "Are you sure you want to use this company name?");
        // Answering No leaves the dialog open for another try; Yes closes it.
        EXPECT_EQ(dialog.isVisible(), !c.stored);
        EXPECT_EQ(storedSet(), c.stored ? 1 : 0);
        EXPECT_EQ(storedName(), c.stored ? "LINDEN ESTATES" : before);
        EXPECT_EQ(session().state().companyName.toStdString(),
                  c.stored ? "LINDEN ESTATES" : beforeInUse);
    }
}

TEST_F(CompanyNameDialogTest, CancelChangesNothing) {
    const std::string before = storedName();
    CompanyNameDialog dialog(context());
    open(dialog);
    retype(dialog.nameField(), QStringLiteral("NEW NAME"));
    retype(dialog.reconfirmField(), QStringLiteral("NEW NAME"));
    QTest::mouseClick(button(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Matching names alone do not bring up the question; it belongs to Save.
    EXPECT_TRUE(messages().questions.isEmpty());
    EXPECT_EQ(storedName(), before);
    EXPECT_EQ(storedSet(), 0);
}

// The first name to be stored wins. Save must notice that the flag was set after this dialog
// opened, keep the stored name, tell the operator what it is, take it into the session and close.
TEST_F(CompanyNameDialogTest, ANameSetElsewhereFirstIsSaidAndShown) {
    CompanyNameDialog dialog(context());
    open(dialog);
    retype(dialog.nameField(), QStringLiteral("Harbour Lettings"));
    retype(dialog.reconfirmField(), QStringLiteral("Harbour Lettings"));
    // Another workstation fixes its name while this dialog is open.
    const std::unique_ptr<Database> other =
        store_location::open(session().state().dataDirectory, session().state().server);
    other->execute(QStringLiteral("UPDATE prefer SET coname='QUAYSIDE ESTATES', conameset=1"));
    messages().answer(Answer::Yes);
    QTest::mouseClick(button(dialog, QStringLiteral("Sa&ve")), Qt::LeftButton);
    EXPECT_EQ(storedName(), "QUAYSIDE ESTATES");
    // Ends the test if nothing was said, before the last message is read.
    ASSERT_FALSE(messages().shown.empty());
    EXPECT_TRUE(messages().last().contains(QStringLiteral("QUAYSIDE ESTATES")))
        << messages().last().toStdString();
    EXPECT_EQ(session().state().companyName, QStringLiteral("QUAYSIDE ESTATES"));
    EXPECT_FALSE(dialog.isVisible());
}
