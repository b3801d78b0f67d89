/*
 * Drives the account, bill item and adjustment type dialogs through typed text and clicks, then
 * checks field marks, window titles and the rows stored. Each test opens a form through the
 * fixture, retypes fields, presses save and reads the result back with SQL. In Add mode a save
 * leaves the form ready for the next record with its count raised, while in Change mode it ends
 * the dialog as accepted. The tests expect accounts such as DR, CL, BANK and RENT to be in the
 * database already.
 */
#include "masters/MasterMessages.h"
#include "masters/ui/AccountForm.h"
#include "masters/ui/AdjustmentTypeForm.h"
#include "masters/ui/BillItemForm.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/MasterFormHelpers.h"
#include "tests/ui/UiFixture.h"
#include "ui/FieldMarker.h"

#include <QComboBox>
#include <QPushButton>

namespace {

using form_test::field;
using master_test::choose;
using master_test::press;

// Positions in the type drop-down.
constexpr int kDebtorsControl = 3;
// Both positions must follow the order of the list: the first test expects 3 to select DR and 5 to
// select CL.
constexpr int kClientsControl = 5;

class AccountFormsTest : public UiFixture {
  protected:
    // Works for any form with a (context, mode, record) constructor and a focusFirstField method.
    // The caller owns the result; record stays 0 when adding, as there is no row yet.
    template <typename Form>
    std::unique_ptr<Form> open(EditMode mode, qint64 record = 0) {
        auto form = std::make_unique<Form>(context(), mode, record);
        form_test::showForm(form.get());
        form->focusFirstField();
        return form;
    }
    // The table name is pasted into the statement because SQL parameters can stand only for
    // values, so it must come from the test code itself. The code is bound.
    qint64 record(const QString& table, const QString& code) {
        return db()
            .scalar(QStringLiteral("SELECT record FROM %1 WHERE code=:c").arg(table),
                    {{":c", code}})
            .toLongLong();
    }
    QString text(const QString& sql) { return db().scalar(sql).toString(); }
};

TEST_F(AccountFormsTest, ASecondDebtorsControlAccountIsRefusedASecondClientsControlIsNot) {
    auto form = open<AccountForm>(EditMode::Add);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding Account Codes (Count: 1)"));
    EXPECT_EQ(form->text("actype"), QStringLiteral("Income"));
    form_test::retype(form.get(), "code", QStringLiteral("ctl2"));
    form_test::retype(form.get(), "name", QStringLiteral("Second control"));
    choose(form.get(), "actype", kDebtorsControl);
    EXPECT_EQ(form->marker().reason(form->widget("actype")),
              QStringLiteral("Account type 'DR' has already been used"));
    EXPECT_FALSE(form->saveButton()->isEnabled());

    choose(form.get(), "actype", kClientsControl);
    EXPECT_FALSE(form->marker().isMarked(form->widget("actype")));
    press(form.get(), "save");
    // The code was typed as "ctl2"; the row is found under capitals.
    EXPECT_EQ(text("SELECT actype FROM account WHERE code='CTL2'"), QStringLiteral("CL"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding Account Codes (Count: 2)"));

    // The control account itself keeps its type when it is changed.
    auto change = open<AccountForm>(EditMode::Change, record("account", "DR"));
    form_test::retype(change.get(), "name", QStringLiteral("Debtors"));
    choose(change.get(), "actype", kDebtorsControl);
    // The uniqueness check has to leave out the record being edited, otherwise DR would clash with
    // itself and even a change of name could not be saved.
    EXPECT_EQ(change->marker().count(), 0);
    press(change.get(), "save");
    EXPECT_EQ(change->result(), QDialog::Accepted);
    EXPECT_EQ(text("SELECT name FROM account WHERE code='DR'"), QStringLiteral("Debtors"));
}

TEST_F(AccountFormsTest, BillItemCodesAndAccountsFollowTheirRules) {
    auto form = open<BillItemForm>(EditMode::Add);
    struct Case {
        const char* field;
        QString typed;
        QString problem;
        QString accountName;
    };
    // The rows run in order on one form, so the last row for each field must be a valid one:
    // "fees" and "bank" are what gets saved below. The control account "cl" is refused but still
    // shows its name, while the unknown "nope" shows none.
    const std::vector<Case> cases = {
        {"code", "rent", master_msg::kDuplicateCode, {}},
        {"code", "", master_msg::kFieldBlank, {}},
        {"code", "fees", {}, {}},
        {"account", "", master_msg::kFieldBlank, {}},
        {"account", "nope", master_msg::kCodeNotValid, {}},
        {"account", "cl", master_msg::kControlAccount, "Clients' Control"},
        {"account", "bank", {}, "Bank Account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.typed.toStdString() + "'");
        form_test::retype(form.get(), c.field, c.typed);
        EXPECT_EQ(form->marker().reason(form->widget(c.field)), c.problem);
        // The wrapping makes this a comparison of characters; two bare const char pointers would
        // be compared by address.
        if (QLatin1String(c.field) == QLatin1String("account")) {
            EXPECT_EQ(form->text("accountName"), c.accountName);
        }
    }
    EXPECT_EQ(form->text("code"), QStringLiteral("FEES"));
    press(form.get(), "save");
    // The bill item stores the account's record number, not the code that was typed.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT acrecno FROM billitem WHERE code='FEES'")).toLongLong(),
        record("account", "BANK"));
}

TEST_F(AccountFormsTest, AddingBillItemsLoopsUntilCancelled) {
    // Taken first so that the final check counts only the rows added here, whatever the table
    // already holds.
    const qint64 before = db().scalar(QStringLiteral("SELECT count(*) FROM billitem")).toLongLong();
    auto form = open<BillItemForm>(EditMode::Add);
    for (const QString& code : {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}) {
        form_test::retype(form.get(), "code", code);
        form_test::retype(form.get(), "account", QStringLiteral("RENT"));
        press(form.get(), "save");
    }
    // The count names the item now being entered: it starts at 1, and three saves make it 4.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding Bill Items (Count: 4)"));
    // Cancelling drops only the unsaved entry; the three saved items stay.
    form->reject();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM billitem")).toLongLong(),
              before + 3);
}

TEST_F(AccountFormsTest, AdjustmentTypesHaveOnlyCodeAndName) {
    auto form = open<AdjustmentTypeForm>(EditMode::Add);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding Adjustment Types (Count: 1)"));
    // Searches all nested children, so no drop-down may exist anywhere in the form.
    EXPECT_EQ(form->findChild<QComboBox*>(), nullptr);
    form_test::retype(form.get(), "code", QStringLiteral("wo"));
    form_test::retype(form.get(), "name", QStringLiteral("Write-off"));
    press(form.get(), "save");
    EXPECT_EQ(text("SELECT name FROM adjtype WHERE code='WO'"), QStringLiteral("Write-off"));
}

}  // namespace
