/*
 * Drives the dialog that spreads a receipt's amount over a debtor's open bills. Bills are saved
 * first, then the dialog is opened on an unsaved receipt, rows are ticked through the table model,
 * and the label with the unapplied rest is read after each step. The document passed in must keep
 * its own settlement lines unless the dialog is accepted.
 */
#include "debtors/ui/ApplicationRowsModel.h"
#include "debtors/ui/SelectBillsDialog.h"
#include "tests/ui/DocumentUiFixture.h"

#include <QTableView>

namespace {

using form_test::field;

class SelectBillsDialogTest : public DocumentUiFixture {
  protected:
    DebtorDocument receipt(qint64 control) {
        DebtorDocument d = newDocument(DocumentKind::Receipt, kProgramDate);
        d.header.debtor = debtor;
        d.header.amount = Money::fromCents(control);
        return d;
    }
    static QString unapplied(const QDialog& dialog) {
        return field<QLabel>(&dialog, "unapplied")->text();
    }
    // Sets the check state through the model, the same way a click on the check box in the table
    // reaches it.
    static void tick(const QDialog& dialog, int row, bool on) {
        auto* model = field<QTableView>(&dialog, "bills")->model();
        model->setData(model->index(row, ApplicationRowsModel::kToggleColumn),
                       on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
};

TEST_F(SelectBillsDialogTest, ToggleResetAndCancelLeaveTheWorkingLinesAlone) {
    const SavedDocument bill = saveBill(QDate(2024, 3, 1), 30000);
    saveBill(QDate(2024, 4, 1), 40000);
    DebtorDocument d = receipt(50000);
    // The control amount of 500.00 less this 50.00 leaves 450.00. Ticking the first bill takes
    // 300.00 and leaves 150.00; ticking only the second takes 400.00 and leaves 50.00.
    d.settlements = {{"OTHER", Money::fromCents(5000), account("BANK")}};

    SelectBillsDialog dialog(context(), d);
    form_test::showForm(&dialog);
    // A line for a bill that is not listed still uses up the control amount.
    EXPECT_EQ(unapplied(dialog), QStringLiteral("450.00"));
    tick(dialog, 0, true);
    EXPECT_EQ(dialog.application().rows().at(0).applied, Money::fromCents(30000));
    EXPECT_EQ(unapplied(dialog), QStringLiteral("150.00"));
    tick(dialog, 0, false);
    EXPECT_EQ(unapplied(dialog), QStringLiteral("450.00"));
    tick(dialog, 1, true);
    EXPECT_EQ(unapplied(dialog), QStringLiteral("50.00"));

    click(&dialog, "reset");
    EXPECT_EQ(unapplied(dialog), QStringLiteral("450.00"));
    EXPECT_EQ(field<QLabel>(&dialog, "status")->text(), QStringLiteral("Ready"));
    EXPECT_FALSE(dialog.application().rows().at(1).toggle);

    // Automatic application followed by cancel is the strictest case: the dialog holds applied
    // rows, yet the document must still have just its OTHER line.
    click(&dialog, "auto");
    EXPECT_EQ(dialog.application().rows().at(0).ref, bill.number);
    click(&dialog, "cancel");
    ASSERT_EQ(d.settlements.size(), 1u);
    EXPECT_EQ(d.settlements[0].ref, QStringLiteral("OTHER"));
}

}  // namespace
