/*
 * Exercises the one dialog that browses the master tables, opened in a different mode for each
 * table. The fixture replaces the access check with one that records the operation code and
 * answers from a flag, so tests can see both which right was asked for and whether it was asked
 * for at all. Keys and button presses go to the browser, forms it opens are filled in by an
 * answerer set up beforehand, and the results are read from the grid, the message recorder and the
 * database.
 */
#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "data/ModuleCodes.h"
#include "masters/MasterMessages.h"
#include "masters/ui/BrowserGrid.h"
#include "masters/ui/CodeBrowserDialog.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/MasterFormHelpers.h"
#include "tests/ui/UiFixture.h"

#include <QFileInfo>
#include <QPushButton>

namespace {

using form_test::field;
using master_test::press;

class CodeBrowserDialogTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The code is noted before the answer is given, so refused operations appear in the list
        // as well as granted ones.
        context().checkAccess = [this](qint64 module) {
            checked << module;
            return allow;
        };
    }

    std::unique_ptr<CodeBrowserDialog> open(MasterTable mode) {
        auto browser = std::make_unique<CodeBrowserDialog>(context(), mode);
        form_test::showForm(browser.get());
        browser->grid()->setFocus();
        return browser;
    }
    void typeInGrid(CodeBrowserDialog& browser, const QString& keys) {
        QTest::keyClicks(browser.grid(), keys);
    }
    // The argument is pasted into the SQL text as it stands, so a caller may add a where clause
    // after the table name, as the property type test does.
    qint64 count(const QString& table) {
        return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
    }
    qint64 addAdjustmentType(const QString& code) {
        db().execute(QStringLiteral("INSERT INTO adjtype (code, name) VALUES (:c, :c)"),
                     {{":c", code}});
        return db().lastInsertId();
    }

    // Operation codes in the order they were asked for, across all browsers opened in one test.
    QList<qint64> checked;
    // Read at the time of each check, so a test can change it while a browser is open.
    bool allow = true;
};

// Columns a mode does not use stay in the model and are hidden in the grid, so the headings are
// taken from the model but filtered by what the grid hides.
QStringList shownColumns(const CodeBrowserDialog& browser) {
    QStringList columns;
    const QAbstractItemModel* model = browser.grid()->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!browser.grid()->isColumnHidden(c))
            columns << model->headerData(c, Qt::Horizontal).toString();
    }
    return columns;
}

// isHidden looks at the button's own state, so the result does not depend on whether its window is
// on screen. The names come back in the order of the list here, not in the order of the layout.
QStringList shownButtons(const CodeBrowserDialog& browser) {
    QStringList buttons;
    for (const char* name : {"add", "change", "display", "delete", "search", "close"}) {
        if (!field<QPushButton>(&browser, name)->isHidden())
            buttons << QString::fromLatin1(name);
    }
    return buttons;
}

TEST_F(CodeBrowserDialogTest, EachModeShowsItsCaptionColumnsAndButtons) {
    const QStringList all = {"add", "change", "display", "delete", "close"};
    const QStringList noDisplay = {"add", "change", "delete", "close"};
    struct Case {
        MasterTable mode;
        QString caption;
        QStringList columns;
        QStringList buttons;
    };
    // Search is expected for properties alone. Adjustment types and property types have no Display
    // button, and property types have no code column either.
    const std::vector<Case> cases = {
        {MasterTable::Clients, "Manage Client Codes", {"Code", "Name"}, all},
        {MasterTable::Debtors, "Manage Debtor Codes", {"Code", "Name", "Client Name"}, all},
        {MasterTable::Accounts, "Manage Account Codes", {"Code", "Name"}, all},
        {MasterTable::BillItems, "Manage Bill Items", {"Code", "Name"}, all},
        {MasterTable::AdjustmentTypes, "Manage Adjustment Types", {"Code", "Name"}, noDisplay},
        {MasterTable::Properties,
         "Manage Properties",
         {"Code", "Name", "Found"},
         {"add", "change", "display", "delete", "search", "close"}},
        {MasterTable::PropertyTypes, "Manage Property Types", {"Name"}, noDisplay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        auto browser = open(c.mode);
        EXPECT_EQ(browser->windowTitle(), c.caption);
        EXPECT_EQ(shownColumns(*browser), c.columns);
        EXPECT_EQ(shownButtons(*browser), c.buttons);
    }
    // The image folder must exist once the browsers have been opened.
    EXPECT_TRUE(QFileInfo(dataDir() + QStringLiteral("/propimg")).isDir());
    // Opening a browser asks for no right; the checks belong to the operations inside it.
    EXPECT_TRUE(checked.isEmpty());
}

TEST_F(CodeBrowserDialogTest, ChangeDisplayAndDeleteOnAnEmptyListDoNothing) {
    // Property types are emptied by hand, while the other tables are expected to start without
    // rows. The assertion in the loop confirms this for all four modes.
    db().execute(QStringLiteral("DELETE FROM proptype"));
    for (MasterTable mode : {MasterTable::Clients, MasterTable::AdjustmentTypes,
                             MasterTable::Properties, MasterTable::PropertyTypes}) {
        auto browser = open(mode);
        ASSERT_EQ(browser->rows().rowCount(), 0) << browser->windowTitle().toStdString();
        // Return stands for Change. Display and Search are run directly, which also covers modes
        // where their buttons are hidden, such as adjustment types.
        QTest::keyClick(browser->grid(), Qt::Key_Return);
        QTest::keyClick(browser->grid(), Qt::Key_Delete);
        browser->runAction(BrowserAction::Display);
        browser->runAction(BrowserAction::Search);
    }
    // With no row to act on, the browser must stop before the access check and before any message
    // or question.
    EXPECT_TRUE(checked.isEmpty());
    EXPECT_TRUE(messages().shown.empty());
    EXPECT_TRUE(messages().questions.empty());
}

TEST_F(CodeBrowserDialogTest, DebtorsNeedClientsBeforeAnyFormOpens) {
    auto browser = open(MasterTable::Debtors);
    press(browser.get(), "add");
    EXPECT_EQ(messages().last(), master_msg::kClientsFirst);
    EXPECT_EQ(messages().shown.at(0).kind, MessageKind::Warning);
    // The missing clients are noticed before the right to add is checked, so no operation code is
    // recorded.
    EXPECT_TRUE(checked.isEmpty());
}

TEST_F(CodeBrowserDialogTest, TypingFindsTheRowAndEnterChangesIt) {
    auto browser = open(MasterTable::Accounts);
    // Two letters in lower case are enough to move to SERV, the search being by leading letters
    // and not by whole code.
    typeInGrid(*browser, QStringLiteral("se"));
    ASSERT_GT(browser->currentRecord(), 0);
    EXPECT_EQ(browser->rows().row(browser->grid()->currentRow()).code, QStringLiteral("SERV"));

    QString seen;
    // The answerer must exist before the key press below, because the form is modal and the press
    // does not return until the form has closed.
    form_test::ModalAnswerer answer([&](QDialog* form) {
        seen = form->windowTitle();
        form_test::retype(form, "name", QStringLiteral("Service Charges"));
        press(form, "save");
    });
    QTest::keyClick(browser->grid(), Qt::Key_Return);
    EXPECT_EQ(seen, QStringLiteral("Changing Account Codes"));
    EXPECT_EQ(checked, QList<qint64>{module::kChangeAccounts});
    // The row is read again through the grid's current row, so this checks both that the list was
    // refreshed and that the cursor stayed on the changed account.
    EXPECT_EQ(browser->rows().row(browser->grid()->currentRow()).name,
              QStringLiteral("Service Charges"));
}

TEST_F(CodeBrowserDialogTest, AddOpensTheFormAndTheListShowsTheNewRow) {
    auto browser = open(MasterTable::AdjustmentTypes);
    QString seen;
    form_test::ModalAnswerer answer([&](QDialog* form) {
        seen = form->windowTitle();
        form_test::retype(form, "code", QStringLiteral("late"));
        form_test::retype(form, "name", QStringLiteral("Late fee"));
        press(form, "save");
        // After a save the Add form stays open for another entry, so it has to be closed here or
        // the button press would never return. The Change form in the test above needs no such
        // step.
        form->reject();
    });
    press(browser.get(), "add");
    EXPECT_EQ(seen, QStringLiteral("Adding Adjustment Types (Count: 1)"));
    EXPECT_EQ(checked, QList<qint64>{module::kAddAdjustmentTypes});
    ASSERT_EQ(browser->rows().rowCount(), 1);
    // The code was typed as late; it is stored and listed in capitals.
    EXPECT_EQ(browser->rows().row(0).code, QStringLiteral("LATE"));
    EXPECT_EQ(browser->grid()->currentRow(), 0);
}

TEST_F(CodeBrowserDialogTest, AnAccountInUseIsNotDeleted) {
    const qint64 before = count(QStringLiteral("account"));
    auto browser = open(MasterTable::Accounts);
    typeInGrid(*browser, QStringLiteral("RENT"));
    const qint64 rent = browser->currentRecord();
    QTest::keyClick(browser->grid(), Qt::Key_Delete);
    // The right is checked first, then whether the account is in use. The refusal comes as a
    // message without the delete question, and the cursor stays on the same account.
    EXPECT_EQ(checked, QList<qint64>{module::kDeleteAccounts});
    EXPECT_EQ(messages().texts(), QStringList{master_msg::kInUse});
    EXPECT_TRUE(messages().questions.empty());
    EXPECT_EQ(count(QStringLiteral("account")), before);
    EXPECT_EQ(browser->currentRecord(), rent);
}

TEST_F(CodeBrowserDialogTest, DeletingAsksFirstAndNeedsTheAccessRight) {
    addAdjustmentType(QStringLiteral("A"));
    const qint64 b = addAdjustmentType(QStringLiteral("B"));
    addAdjustmentType(QStringLiteral("C"));
    auto browser = open(MasterTable::AdjustmentTypes);
    // The middle of three rows is chosen so that the position of the cursor after the delete has a
    // clear meaning: it must move on to C and not jump back to A.
    typeInGrid(*browser, QStringLiteral("b"));
    ASSERT_EQ(browser->currentRecord(), b);

    // Without the right, the delete ends before the question is put.
    allow = false;
    press(browser.get(), "delete");
    EXPECT_TRUE(messages().questions.empty());

    allow = true;
    messages().answer(Answer::No);
    press(browser.get(), "delete");
    EXPECT_EQ(messages().questions, QStringList{master_msg::kDeleteQuestion});
    EXPECT_EQ(count(QStringLiteral("adjtype")), 3);

    messages().answer(Answer::Yes);
    press(browser.get(), "delete");
    EXPECT_EQ(count(QStringLiteral("adjtype")), 2);
    ASSERT_EQ(browser->rows().rowCount(), 2);
    // The row that followed the deleted one is now current.
    EXPECT_EQ(browser->rows().row(browser->grid()->currentRow()).code, QStringLiteral("C"));
    // Three presses make three checks: one refused, one granted but answered No, and one carried
    // through.
    EXPECT_EQ(checked.count(module::kDeleteAdjustmentTypes), 3);
}

TEST_F(CodeBrowserDialogTest, ClosingThePropertyTypesGivesPropertiesTheNewNames) {
    // The changed flag marks a type whose name has yet to be copied to the properties. The
    // property below still carries the old text LINK HOUSE while pointing to this type.
    db().execute(QStringLiteral("INSERT INTO proptype (name, changed) VALUES ('TERRACE', 1)"));
    const qint64 type = db().lastInsertId();
    db().execute(QStringLiteral("INSERT INTO property (code, typerecno, proptype) "
                                "VALUES ('P1', :t, 'LINK HOUSE')"),
                 {{":t", type}});
    auto browser = open(MasterTable::PropertyTypes);
    // Leaving the browser is what sets off the copying: P1 takes the name TERRACE from its type,
    // and the flag is cleared so that the same work is not pending next time.
    QTest::keyClick(browser->grid(), Qt::Key_Escape);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT proptype FROM property WHERE code='P1'")).toString(),
        QStringLiteral("TERRACE"));
    EXPECT_EQ(count(QStringLiteral("proptype where changed<>0")), 0);
}

TEST_F(CodeBrowserDialogTest, PropertyFormsAreOpenedByTheirOperationCodes) {
    QList<std::pair<qint64, qint64>> linked;
    // Stands in for the opening of property forms and notes the operation code with the record
    // passed along. Returning true reports the form as opened.
    context().openLinked = [&](qint64 module, qint64 record, QWidget*) {
        linked.append({module, record});
        return true;
    };
    db().execute(QStringLiteral("INSERT INTO property (code, name) VALUES ('P1', 'Villa')"));
    const qint64 property = db().lastInsertId();
    auto browser = open(MasterTable::Properties);
    press(browser.get(), "add");
    press(browser.get(), "display");
    press(browser.get(), "search");
    // Add passes record 0, as there is no row yet, while Display and Search pass the property
    // under the cursor.
    const QList<std::pair<qint64, qint64>> expected = {{module::kAddProperties, 0},
                                                       {module::kDisplayProperties, property},
                                                       {module::kSearchProperties, property}};
    EXPECT_EQ(linked, expected);
}

TEST_F(CodeBrowserDialogTest, MasterCommandsOpenTheirBrowsers) {
    QString seen;
    // One answerer serves the whole loop: it notes the caption of each dialog and closes it, which
    // lets the modal call return.
    form_test::ModalAnswerer answer([&](QDialog* dialog) {
        seen = dialog->windowTitle();
        dialog->reject();
    });
    const std::vector<std::pair<CommandTarget, QString>> cases = {
        {CommandTarget::Clients, "Manage Client Codes"},
        {CommandTarget::Debtors, "Manage Debtor Codes"},
        {CommandTarget::Accounts, "Manage Account Codes"},
        {CommandTarget::BillItems, "Manage Bill Items"},
        {CommandTarget::Properties, "Manage Properties"},
        {CommandTarget::PropertyTypes, "Manage Property Types"},
    };
    for (const auto& [target, caption] : cases) {
        // Clearing the caption keeps a command that opens nothing from passing on the title left
        // by the one before.
        seen.clear();
        EXPECT_TRUE(openMasterCommand(context(), *findCommand(target), nullptr));
        EXPECT_EQ(seen, caption);
    }
    // A command that is not a master table must be declined with false, so that the caller can
    // tell it was not handled.
    EXPECT_FALSE(openMasterCommand(context(), *findCommand(CommandTarget::Receipts), nullptr));
}

}  // namespace
