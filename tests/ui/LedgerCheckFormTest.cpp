/*
 * Runs the ledger check form on a test database and reads its report from the status box line by
 * line. The first test plants a fault, verifies, then rebuilds on the same form and database, so
 * its second half depends on the state the first half leaves. The other test checks how the two
 * options control the start button.
 */
#include "processes/ui/LedgerCheckForm.h"
#include "tests/ui/ProcessFormFixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

using form_test::field;
using form_test::showForm;

class LedgerCheckFormTest : public ProcessFormFixture {
  protected:
    QStringList boxLines(LedgerCheckForm& form) {
        return form.statusBox()->toPlainText().split(QLatin1Char('\n'));
    }
};

TEST_F(LedgerCheckFormTest, VerifyReportsAPlantedFaultAndRebuildClearsIt) {
    // One debit with no credit puts the ledger out of balance by 123450 cents, reported as
    // 1,234.50. No billing document is inserted with it, so a rebuild has nothing to post it from.
    insert(QStringLiteral("INSERT INTO acledger (acrecno, debit, credit, trantype) "
                          "VALUES (1, :debit, 0, 'BL')"),
           {{":debit", QVariant::fromValue(Money::fromCents(123450))}});
    LedgerCheckForm form(context());
    showForm(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Verify/Rebuild Ledgers"));
    auto* rebuild = field<QCheckBox>(&form, "rebuild");
    auto* verify = field<QCheckBox>(&form, "verify");
    EXPECT_FALSE(rebuild->isChecked());
    EXPECT_TRUE(verify->isChecked());

    QTest::mouseClick(form.startButton(), Qt::LeftButton);
    // The run is finished when the click returns, so the box can be read without waiting.
    QStringList lines = boxLines(form);
    EXPECT_EQ(lines.value(0), QStringLiteral("Preparing data...Done"));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Checking if accounts ledger is balanced...Difference: 1,234.50")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("Verification process completed. ERRORS encountered."));
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("Verification process completed")});
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.startButton()->isEnabled());

    // Verify is still ticked, so this run does both, and the closing line and message name both.
    rebuild->setChecked(true);
    QTest::mouseClick(form.startButton(), Qt::LeftButton);
    // The lines are a copy of the box's text, so they have to be fetched again after the second
    // run.
    lines = boxLines(form);
    EXPECT_TRUE(lines.contains(QStringLiteral("Posting billing transactions...Done!")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Checking if accounts ledger is balanced...OK!")));
    EXPECT_EQ(lines.last(),
              QStringLiteral("Rebuild and verification process completed. No problems found."));
    EXPECT_EQ(messages().last(), QStringLiteral("Rebuild and verification process completed"));
    // The planted row is gone and nothing was posted in its place.
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM acledger")), 0);
}

TEST_F(LedgerCheckFormTest, StartNeedsAtLeastOneOption) {
    LedgerCheckForm form(context());
    showForm(&form);
    auto* rebuild = field<QCheckBox>(&form, "rebuild");
    auto* verify = field<QCheckBox>(&form, "verify");
    // All four combinations, beginning with the one the form opens with. Only the one with both
    // boxes off disables start.
    const struct {
        bool rebuild;
        bool verify;
        bool enabled;
    } cases[] = {
        {false, true, true}, {false, false, false}, {true, false, true}, {true, true, true}};
    for (const auto& c : cases) {
        rebuild->setChecked(c.rebuild);
        verify->setChecked(c.verify);
        EXPECT_EQ(form.startButton()->isEnabled(), c.enabled) << c.rebuild << c.verify;
    }
}
