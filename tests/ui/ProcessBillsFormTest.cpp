/*
 * Runs the bill processing form in its three modes against a store with two debtors. A billing run
 * writes bills whose ref is "?", and the assigning mode then gives those with lines a number and
 * posts them to the ledger. In either mode the operator has to type YES before the start button
 * works. The form reports the outcome in a message and closes, with its result telling success
 * from failure.
 */
#include "app/ui/FormOpeners.h"
#include "processes/ui/ProcessBillsForm.h"
#include "tests/ui/ProcessFormFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using form_test::field;
using form_test::retype;
using form_test::showForm;

class ProcessBillsFormTest : public ProcessFormFixture {
  protected:
    // The base fixture goes first, since the date, client and debtors below are written to the
    // store it prepares.
    void SetUp() override {
        ProcessFormFixture::SetUp();
        context().openLinked = [this](qint64 module, qint64 record, QWidget* parent) {
            return openLinkedForm(context(), module, record, parent);
        };
        // A fixed date makes the default bill date and the billed month predictable.
        setProgramDate({2024, 2, 10});
        const qint64 client = addClient(QStringLiteral("OWNER"));
        // One standing item per debtor, so a run is expected to give two bills.
        for (const char* code : {"A1", "A2"})
            standingItem(addDebtor(client, QString::fromLatin1(code)), QStringLiteral("RENT"),
                         50000);
    }

    // A question mark in ref stands for a bill that has no number yet.
    qint64 unassignedBills() {
        return integer(QStringLiteral("SELECT count(*) FROM bill WHERE ref='?'"));
    }
};

TEST_F(ProcessBillsFormTest, OnlyYesOpensTheStartButton) {
    ProcessBillsForm form(context(), ProcessBillsMode::BillingRun);
    showForm(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Process Bills"));
    EXPECT_EQ(form.statusPanel()->text(), QStringLiteral("Waiting To Process"));
    EXPECT_TRUE(field<QCheckBox>(&form, "clearFirst")->isChecked());
    // The cases run in order on one form. Input is put in capitals and cut to three letters, so
    // "YESS" ends as YES and counts as a confirmation. The closing blank takes the confirmation
    // back, which leaves the button disabled for the click that follows.
    const struct {
        const char* typed;
        const char* shown;
        bool enabled;
    } cases[] = {{"", "", false},      {"YE", "YE", false},   {"NO", "NO", false},
                 {"yes", "YES", true}, {"YESS", "YES", true}, {"", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(&form, "confirm", QString::fromLatin1(c.typed));
        EXPECT_EQ(form.confirmField()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(form.startButton()->isEnabled(), c.enabled);
    }
    // Pressing the disabled button does nothing.
    QTest::mouseClick(form.startButton(), Qt::LeftButton);
    EXPECT_EQ(unassignedBills(), 0);
    EXPECT_TRUE(messages().shown.empty()) << messages().last().toStdString();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ProcessBillsFormTest, BillingRunWritesTheBillsOfTheMonthAndCloses) {
    QList<int> progress;
    context().showProgress = [&progress](int percent) { progress << percent; };
    ProcessBillsForm form(context(), ProcessBillsMode::BillingRun);
    showForm(&form);
    EXPECT_EQ(form.date("billDate"), QDate(2024, 2, 10));
    // Blanking the field does not leave it empty; the program date of 10/02/2024 returns.
    retype(&form, "billDate", QString());
    EXPECT_EQ(form.date("billDate"), QDate(2024, 2, 10)) << "a blank bill date is the program date";
    retype(&form, "billDate", QStringLiteral("15/02/2024"));
    retype(&form, "confirm", QStringLiteral("YES"));
    QTest::mouseClick(form.startButton(), Qt::LeftButton);

    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Processing completed. 2 bills added.")});
    EXPECT_EQ(unassignedBills(), 2);
    // The line covers the whole month even though the bill is dated the 15th. February 2024 has 29
    // days, which the end date must reflect.
    EXPECT_EQ(integer(QStringLiteral(
                  "SELECT count(*) FROM billdet WHERE \"desc\"='01/02/2024-29/02/2024'")),
              2);
    // A billing run posts nothing; ledger entries appear only when numbers are assigned.
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM arledger")), 0);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    // After closing, the form is back in its starting state, with the confirmation emptied so that
    // another run needs a new YES.
    EXPECT_EQ(form.statusPanel()->text(), QStringLiteral("Waiting To Process"));
    EXPECT_EQ(form.progressBar()->value(), 0);
    EXPECT_TRUE(form.confirmField()->text().isEmpty());
    // Guards the access to the last but one value, which would be out of range on a shorter list.
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress.at(progress.size() - 2), 100);
    EXPECT_EQ(progress.last(), -1) << "the status bar's progress is hidden again";

    // Without clearing first, a second run adds a second set next to the first.
    ProcessBillsForm again(context(), ProcessBillsMode::BillingRun);
    showForm(&again);
    // The box is ticked by default. Unticked, the first two bills stay and two more join them: 2 +
    // 2 = 4.
    field<QCheckBox>(&again, "clearFirst")->setChecked(false);
    retype(&again, "confirm", QStringLiteral("YES"));
    QTest::mouseClick(again.startButton(), Qt::LeftButton);
    EXPECT_EQ(unassignedBills(), 4);
}

TEST_F(ProcessBillsFormTest, AssignmentNumbersAndPostsTheBillsAndCountsThoseWithoutLines) {
    // Assigning needs unnumbered bills, so a billing run creates the two that have lines.
    ProcessBillsForm billing(context(), ProcessBillsMode::BillingRun);
    showForm(&billing);
    retype(&billing, "confirm", QStringLiteral("YES"));
    QTest::mouseClick(billing.startButton(), Qt::LeftButton);
    // A third unnumbered bill without lines, attached to the debtor with the lowest record number,
    // to be skipped by the assignment.
    insert(QStringLiteral("INSERT INTO bill (arprecno, ref, date, amt) "
                          "SELECT min(record), '?', :date, 0 FROM ardata"),
           {{":date", QDate(2024, 2, 10)}});
    // Drops the billing run's own message, so the list checked below holds only what the
    // assignment reports.
    messages().shown.clear();

    ProcessBillsForm form(context(), ProcessBillsMode::AssignBills);
    showForm(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Assign Bill Numbers"));
    // The helper throws when no such widget exists, so this shows that the bill date is absent in
    // this mode and not merely hidden.
    EXPECT_THROW(field<QWidget>(&form, "billDate"), std::runtime_error);
    EXPECT_TRUE(field<QPushButton>(&form, "backup")->isVisible());
    retype(&form, "confirm", QStringLiteral("yes"));
    QTest::mouseClick(form.startButton(), Qt::LeftButton);

    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral(
                  "Processing completed. 2 bills assigned. 1 bill without lines skipped.")});
    // The skipped bill keeps its question mark.
    EXPECT_EQ(unassignedBills(), 1);
    // Counting distinct references shows that the two bills did not receive the same number.
    EXPECT_EQ(integer(QStringLiteral("SELECT count(DISTINCT ref) FROM bill WHERE ref<>'?'")), 2);
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM arledger WHERE trantype='BL'")), 2);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(ProcessBillsFormTest, AFailedRunWritesNothingReportsTheErrorAndCloses) {
    // Without the table for bill lines the run cannot finish.
    db().execute(QStringLiteral("DROP TABLE billdet"));
    ProcessBillsForm form(context(), ProcessBillsMode::BillingRun);
    showForm(&form);
    retype(&form, "confirm", QStringLiteral("YES"));
    QTest::mouseClick(form.startButton(), Qt::LeftButton);
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(messages().shown.front().kind, MessageKind::Error);
    EXPECT_TRUE(messages().last().startsWith(QLatin1String("Process Bills failed")))
        << messages().last().toStdString();
    // No bill may remain without its lines, so a failed run has to leave the bill table empty.
    EXPECT_EQ(unassignedBills(), 0);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
    // The form must be enabled again even after an error, with its status panel reset.
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(form.statusPanel()->text(), QStringLiteral("Waiting To Process"));
}

TEST_F(ProcessBillsFormTest, AssigningDebitNotesOffersTheBackupFirst) {
    ProcessBillsForm form(context(), ProcessBillsMode::AssignDebitNotes);
    showForm(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Assign Debit Note Numbers"));
    QString opened;
    {
        // Set up before the click, as the backup window is modal and would otherwise wait for an
        // operator. The block ends the answerer once that window is dealt with.
        form_test::ModalAnswerer answerer([&opened](QDialog* dialog) {
            opened = dialog->windowTitle();
            dialog->reject();
        });
        QTest::mouseClick(field<QPushButton>(&form, "backup"), Qt::LeftButton);
    }
    EXPECT_EQ(opened, QStringLiteral("Backup Data Files"));
    // Once the backup window is closed the focus belongs on the confirmation, ready for YES to be
    // typed.
    EXPECT_EQ(form.focusWidget(), form.confirmField());
    retype(&form, "confirm", QStringLiteral("YES"));
    // No debit notes were prepared, and a run with nothing to do still completes and reports 0.
    QTest::mouseClick(form.startButton(), Qt::LeftButton);
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Processing completed. 0 debit notes assigned.")});
}
