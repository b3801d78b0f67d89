/*
 * Runs the bring-forward form with one unpaid bill and the single-total option, and checks both
 * the form's behaviour and the ledger row that replaces the bill. The program date set at the
 * start drives the dates that follow.
 */
#include "processes/ui/BringForwardForm.h"
#include "tests/ui/ProcessFormFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using form_test::field;
using form_test::retype;
using form_test::showForm;

class BringForwardFormTest : public ProcessFormFixture {};

TEST_F(BringForwardFormTest, SingleTotalTakesTheReferenceAndTheFormStaysOpen) {
    setProgramDate({2023, 12, 5});
    const qint64 debtor = addDebtor(addClient(QStringLiteral("OWNER")), QStringLiteral("A1"));
    billInLedger(debtor, QStringLiteral("B001"), {2023, 6, 1}, 15000);
    BringForwardForm form(context());
    showForm(&form);
    EXPECT_EQ(form.startButton()->text(), QStringLiteral("Sa&ve"));
    // The default cut-off is the end of the program date's month: 5 December gives 31 December.
    EXPECT_EQ(form.date("cutOff"), QDate(2023, 12, 31));
    auto* reference = field<QLineEdit>(&form, "reference");
    EXPECT_FALSE(reference->isEnabled());
    field<QCheckBox>(&form, "singleTotal")->setChecked(true);
    EXPECT_TRUE(reference->isEnabled());
    // An emptied reference falls back to its standard text.
    retype(&form, "reference", QString());
    EXPECT_EQ(reference->text(), QStringLiteral("*B/FORWARD*"));
    retype(&form, "reference", QStringLiteral("O'BRIEN B/F"));
    retype(&form, "confirm", QStringLiteral("YES"));
    QTest::mouseClick(form.startButton(), Qt::LeftButton);

    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("Process completed successfully")});
    // The total is dated the day after the cut-off, and the apostrophe in the reference must reach
    // the table intact.
    EXPECT_EQ(text(QStringLiteral("SELECT ref || ' ' || date || ' ' || amt FROM arledger")),
              QStringLiteral("O'BRIEN B/F 2024-01-01 15000"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.confirmField()->text().isEmpty());
}
