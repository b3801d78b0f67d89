/*
 * Drives the document entry form as a user would, typing into named fields and clicking buttons,
 * then checks the field marks, the Save button, the working copy and the ledger rows. Edits gather
 * in the form's working copy and reach the tables when Save is clicked, so the tests look at the
 * copy first and the database afterwards. Dialogs opened from the form block the click that opens
 * them, so an answerer has to exist before that click. Ledger amounts are in cents, and receipts
 * appear as negative amounts in arledger.
 */
#include "debtors/DocumentRules.h"
#include "debtors/ui/DocumentEntry.h"
#include "debtors/ui/DocumentEntryForm.h"
#include "tests/ui/DocumentUiFixture.h"
#include "ui/FieldMarker.h"

#include <QToolButton>

namespace {

using form_test::field;
using form_test::ModalAnswerer;
using form_test::retype;

class DocumentEntryTest : public DocumentUiFixture {
  protected:
    // A record of 0 goes with Add, where no stored document exists yet. The form is shown before a
    // field is focused, since keyboard focus takes effect in a visible window.
    void open(DocumentKind kind, EditMode mode, qint64 record = 0) {
        form_ = std::make_unique<DocumentEntryForm>(context(), kind, mode, record);
        form_test::showForm(form_.get());
        form_->focusFirstField();
    }
    void type(const char* name, const QString& text) { retype(form_.get(), name, text); }
    QString mark(const char* name) { return form_->marker().reason(form_->widget(name)); }
    bool saveEnabled() { return field<QPushButton>(form_.get(), "save")->isEnabled(); }

    // Adds charge lines through the line form, one opening for all of them.
    void addChargeLines(const std::vector<std::tuple<QString, QString, QString>>& lines) {
        // The answerer must be in place before addLine is clicked, as that click returns only once
        // the line form has closed. Save keeps the line form open for the next line, and Cancel
        // ends it without losing the lines already saved.
        ModalAnswerer answer([&](QDialog* lineForm) {
            QApplication::setActiveWindow(lineForm);
            for (const auto& [item, amount, account] : lines) {
                retype(lineForm, "item", item);
                retype(lineForm, "amount", amount);
                retype(lineForm, "account", account);
                click(lineForm, "save");
            }
            click(lineForm, "cancel");
        });
        click(form_.get(), "addLine");
        QApplication::setActiveWindow(form_.get());
    }

    std::unique_ptr<DocumentEntryForm> form_;
};

TEST_F(DocumentEntryTest, ABillOfTwoLinesSavesNumberedAndPostsBalancedLedgers) {
    open(DocumentKind::Bill, EditMode::Add);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding Bills (Count: 1)"));
    type("debtor", "t1");
    EXPECT_EQ(field<QLabel>(form_.get(), "debtorName")->text(), QStringLiteral("Tenant One"));
    type("amount", "150");
    addChargeLines({{"RENT", "100", "RENT"}, {"SERV", "50.00", "SERV"}});

    ASSERT_EQ(form_->workingCopy().charges.size(), 2u);
    // The description was not typed; choosing the item RENT filled it in.
    EXPECT_EQ(form_->workingCopy().charges[0].desc, QStringLiteral("Rental Charge"));
    // Lines of 100.00 and 50.00 match the control amount of 150.00, so the difference field is
    // hidden and Save is enabled.
    EXPECT_EQ(form_->difference(), Money());
    EXPECT_FALSE(field<QWidget>(form_.get(), "difference")->isVisible());
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(rows("billdet"), 0);  // nothing is written before Save

    click(form_.get(), "save");
    EXPECT_EQ(messages().texts(), QStringList{"Bill number assigned successfully"});
    const qint64 bill = form_->lastSaved();
    ASSERT_GT(bill, 0);
    EXPECT_EQ(rows("billdet"), 2);
    // One arledger row carries the whole 150.00, while acledger gets a credit for each charge line
    // and a single DR debit: 10000 + 5000 = 15000.
    EXPECT_EQ(arledger("BL", bill), (std::vector<ArRow>{{"BL00001", 15000, ""}}));
    EXPECT_EQ(
        acledger("BL", bill),
        (std::vector<AcRow>{{"RENT", 0, 10000, ""}, {"SERV", 0, 5000, ""}, {"DR", 15000, 0, ""}}));
    EXPECT_EQ(accountsImbalance(), 0);

    // The next bill of this opening starts afresh, again numbered on Save.
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding Bills (Count: 2)"));
    EXPECT_EQ(form_->text("number"), QString());
    EXPECT_EQ(form_->text("debtor"), QString());
    EXPECT_TRUE(form_->workingCopy().charges.empty());
}

TEST_F(DocumentEntryTest, ADifferenceFromTheControlAmountKeepsSaveDisabled) {
    open(DocumentKind::Bill, EditMode::Add);
    type("debtor", "T1");
    type("amount", "120");
    addChargeLines({{"RENT", "100", "RENT"}});
    // The difference is the sum of the lines minus the control amount: 10000 - 12000 = -2000
    // cents. Lowering the control amount to 100 below brings it to zero and enables Save.
    EXPECT_EQ(form_->difference(), Money::fromCents(-2000));
    EXPECT_EQ(field<QLineEdit>(form_.get(), "difference")->text(), QStringLiteral("-20.00"));
    EXPECT_TRUE(field<QWidget>(form_.get(), "difference")->isVisible());
    EXPECT_FALSE(saveEnabled());
    type("amount", "100");
    EXPECT_TRUE(saveEnabled());
    // A cleared amount does not stay blank: the form puts 1.00 in its place. A negative amount
    // gets a mark instead.
    type("amount", "");
    EXPECT_EQ(form_->text("amount"), QStringLiteral("1.00"));
    type("amount", "-5");
    EXPECT_EQ(mark("amount"), QStringLiteral("Amount must be more than 0.00"));
}

TEST_F(DocumentEntryTest, AReceiptAppliedWithAutoSettlesTheOldestBillFirst) {
    // The later bill is saved first, so number order and date order disagree. Settling BL00002
    // before BL00001 therefore shows that the dates decide.
    const SavedDocument april = saveBill(QDate(2024, 4, 1), 30000);  // BL00001
    const SavedDocument march = saveBill(QDate(2024, 3, 1), 40000);  // BL00002
    open(DocumentKind::Receipt, EditMode::Add);
    type("debtor", "T1");
    type("amount", "500");
    ModalAnswerer answer([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Bills For Application"));
        click(dialog, "auto");
        EXPECT_EQ(field<QLabel>(dialog, "unapplied")->text(), QStringLiteral("0.00"));
        click(dialog, "save");
    });
    click(form_.get(), "select");

    // Auto spends the 500.00 on the March bill first, 400.00 in full, and the remaining 100.00
    // goes to the April bill, which keeps 200.00 open.
    const std::vector<SettlementLine>& lines = form_->workingCopy().settlements;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].ref, march.number);
    EXPECT_EQ(lines[0].amount, Money::fromCents(40000));
    EXPECT_EQ(lines[1].ref, april.number);
    EXPECT_EQ(lines[1].amount, Money::fromCents(10000));
    EXPECT_EQ(lines[0].acrecno, account("BANK"));
    ASSERT_TRUE(saveEnabled());

    click(form_.get(), "save");
    EXPECT_EQ(messages().texts(), QStringList{"Receipt number assigned successfully"});
    const qint64 receipt = form_->lastSaved();
    // Each settled bill gets its own negative arledger row carrying the bill's number, and its own
    // BANK debit. The DR credit is one sum: 40000 + 10000 = 50000.
    EXPECT_EQ(arledger("RT", receipt),
              (std::vector<ArRow>{{"RT00001", -40000, "BL00002"}, {"RT00001", -10000, "BL00001"}}));
    EXPECT_EQ(acledger("RT", receipt), (std::vector<AcRow>{{"BANK", 40000, 0, "BL00002"},
                                                           {"BANK", 10000, 0, "BL00001"},
                                                           {"DR", 0, 50000, ""}}));
    EXPECT_EQ(accountsImbalance(), 0);
}

TEST_F(DocumentEntryTest, AnInterestChargeIsAFlaggedDebitNotePostedAsAssignmentPostsIt) {
    open(DocumentKind::InterestCharge, EditMode::Add);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding Interest Debit Notes (Count: 1)"));
    type("debtor", "T1");
    type("amount", "12.33");
    ModalAnswerer answer([](QDialog* lineForm) {
        QApplication::setActiveWindow(lineForm);
        EXPECT_EQ(lineForm->windowTitle(), QStringLiteral("Adding Interest Charges (Count: 1)"));
        retype(lineForm, "desc", "Interest on BL00009");
        retype(lineForm, "amount", "12.33");
        retype(lineForm, "account", "INTE");
        retype(lineForm, "from", "01/05/2024");
        click(lineForm, "save");
        click(lineForm, "cancel");
    });
    click(form_.get(), "addLine");
    QApplication::setActiveWindow(form_.get());
    ASSERT_TRUE(saveEnabled());
    click(form_.get(), "save");

    EXPECT_EQ(messages().texts(), QStringList{"Debit note number assigned successfully"});
    const qint64 note = form_->lastSaved();
    // An interest charge is stored in dn and takes a DN number; the int flag sets it apart from an
    // ordinary debit note. Its 12.33 is posted as 1233 cents, credited to INTE and debited to DR.
    EXPECT_EQ(db().scalar("SELECT \"int\" FROM dn WHERE record=:r", {{":r", note}}).toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT intdyfrom FROM dndet").toDate(), QDate(2024, 5, 1));
    EXPECT_EQ(arledger("DN", note), (std::vector<ArRow>{{"DN00001", 1233, ""}}));
    EXPECT_EQ(acledger("DN", note),
              (std::vector<AcRow>{{"INTE", 0, 1233, ""}, {"DR", 1233, 0, ""}}));
}

TEST_F(DocumentEntryTest, CancelLeavesEveryTableAsItWas) {
    // The counter is read before the form opens, so the comparison at the end shows that a
    // cancelled bill uses up no number.
    const qint64 counter = db().scalar("SELECT billnextno FROM prefer").toLongLong();
    open(DocumentKind::Bill, EditMode::Add);
    type("debtor", "T1");
    type("amount", "100");
    addChargeLines({{"RENT", "100", "RENT"}});
    // Without a line in the working copy, the empty tables below would prove little.
    ASSERT_EQ(form_->workingCopy().charges.size(), 1u);
    click(form_.get(), "cancel");
    for (const char* table : {"bill", "billdet", "arledger", "acledger"})
        EXPECT_EQ(rows(table), 0) << table;
    EXPECT_EQ(db().scalar("SELECT billnextno FROM prefer").toLongLong(), counter);
    EXPECT_EQ(form_->lastSaved(), 0);
}

TEST_F(DocumentEntryTest, ATypedNumberAnotherDocumentHasIsRefused) {
    const SavedDocument first = saveBill(QDate(2024, 3, 1), 10000, "B-1");
    const SavedDocument second = saveBill(QDate(2024, 3, 2), 10000, "B-2");
    open(DocumentKind::Bill, EditMode::Add);
    type("number", "B-1");
    EXPECT_EQ(mark("number"), QStringLiteral("Duplicate code found"));
    type("number", "B-3");
    EXPECT_EQ(mark("number"), QString());
    form_->reject();

    // A changed document keeps its own number, but takes no other's.
    open(DocumentKind::Bill, EditMode::Change, second.record);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Changing Bills"));
    EXPECT_EQ(form_->text("number"), QStringLiteral("B-2"));
    // The document's own number does not count as a duplicate; otherwise retyping B-2 would clash
    // with the document itself.
    type("number", "B-2");
    EXPECT_EQ(mark("number"), QString());
    type("number", first.number);
    EXPECT_EQ(mark("number"), QStringLiteral("Duplicate code found"));
    EXPECT_FALSE(saveEnabled());
    // A blank number is refused for a stored document, whereas a new bill may be left blank and
    // receives its number on Save.
    type("number", "");
    EXPECT_EQ(mark("number"), QStringLiteral("Field cannot be blank"));
}

TEST_F(DocumentEntryTest, AnUnreadableDateIsNotValidRatherThanOutOfRange) {
    open(DocumentKind::Receipt, EditMode::Add);
    struct Case {
        const char* typed;
        QString mark;
    };
    // 31 February is not a date at all, 1 January 2025 is a real date outside the accepted range,
    // and 15 March 2024 passes. They go into the same field in turn, so the last case also shows a
    // mark being lifted.
    const Case cases[] = {
        {"31/02/2024", message::kDateInvalid},
        {"01/01/2025", message::kDateRange},
        {"15/03/2024", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type("date", c.typed);
        EXPECT_EQ(mark("date"), c.mark);
    }
}

TEST_F(DocumentEntryTest, ABillThatAReceiptSettlesKeepsItsNumber) {
    const SavedDocument bill = saveBill(QDate(2024, 3, 1), 40000);
    DebtorDocument receipt = newDocument(DocumentKind::Receipt, kProgramDate);
    receipt.header.debtor = debtor;
    receipt.header.amount = Money::fromCents(10000);
    // The receipt settles 100.00 of a 400.00 bill, and a part payment is enough to lock the
    // number. The settlement line refers to the bill by its number, so renumbering the bill would
    // break that link.
    receipt.settlements = {{bill.number, Money::fromCents(10000), account("BANK")}};
    saveDocument(db(), receipt, kProgramDate);

    open(DocumentKind::Bill, EditMode::Change, bill.record);
    type("number", "BL00099");
    EXPECT_EQ(mark("number"), message::kSettledNumber);
    EXPECT_FALSE(saveEnabled());
    type("number", bill.number);
    EXPECT_EQ(mark("number"), QString());
}

TEST_F(DocumentEntryTest, DebtorCodeChecksIncludeTheStopFlagsOfTheKind) {
    struct Case {
        DocumentKind kind;
        const char* code;
        const char* problem;
    };
    // The STOP debtor is refused for bills and interest charges yet accepted for receipts and
    // debit notes, so the check depends on the kind as well as the code. An empty problem means
    // that no mark is expected.
    const Case cases[] = {
        {DocumentKind::Bill, "", "Field cannot be blank"},
        {DocumentKind::Bill, "NOPE", "Code is not valid"},
        {DocumentKind::Bill, "STOP", "Bills cannot be issued for this debtor"},
        {DocumentKind::InterestCharge, "STOP",
         "Interest debit notes cannot be issued for this debtor"},
        {DocumentKind::Receipt, "STOP", ""},
        {DocumentKind::DebitNote, "STOP", ""},
    };
    for (const Case& c : cases) {
        open(c.kind, EditMode::Add);
        type("debtor", c.code);
        EXPECT_EQ(mark("debtor"), QString::fromLatin1(c.problem)) << c.code;
        form_->reject();
    }
}

TEST_F(DocumentEntryTest, DisplayWalksTheBrowsersListAndLineButtonsNeedTheirModule) {
    const SavedDocument a = saveBill(QDate(2024, 3, 1), 10000);
    const SavedDocument b = saveBill(QDate(2024, 3, 2), 25000);
    open(DocumentKind::Bill, EditMode::Display, a.record);
    form_->setNavigation({a.record, b.record});
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Displaying Bills"));
    EXPECT_FALSE(field<QPushButton>(form_.get(), "addLine")->isVisible());
    EXPECT_FALSE(field<QPushButton>(form_.get(), "save")->isVisible());
    EXPECT_EQ(form_->text("debtor"), QStringLiteral("T1"));
    auto buttons = field<QWidget>(form_.get(), "navigator")->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 4);
    // Moves one place along the list given to setNavigation, from a to b, and the form reloads the
    // header and the charge lines together.
    QTest::mouseClick(buttons[2], Qt::LeftButton);  // next
    EXPECT_EQ(form_->text("number"), b.number);
    EXPECT_EQ(form_->workingCopy().charges.at(0).amount, Money::fromCents(25000));
    form_->reject();

    std::vector<qint64> asked;
    // Refuses each request and keeps its module number. Both line buttons must ask before acting,
    // so the bill still has its one line at the end.
    context().checkAccess = [&](qint64 module) {
        asked.push_back(module);
        return false;
    };
    open(DocumentKind::Bill, EditMode::Change, a.record);
    click(form_.get(), "addLine");  // refused: no line form opens
    click(form_.get(), "deleteLine");
    EXPECT_EQ(asked, (std::vector<qint64>{kindInfo(DocumentKind::Bill).modules.addLine,
                                          kindInfo(DocumentKind::Bill).modules.removeLine}));
    EXPECT_EQ(form_->workingCopy().charges.size(), 1u);
}

TEST_F(DocumentEntryTest, AChangedReceiptIsPostedOnceAndTheBrowserIsToldWhichOne) {
    const SavedDocument bill = saveBill(QDate(2024, 3, 1), 40000);
    DebtorDocument receipt = newDocument(DocumentKind::Receipt, kProgramDate);
    receipt.header.debtor = debtor;
    receipt.header.amount = Money::fromCents(40000);
    receipt.settlements = {{bill.number, Money::fromCents(40000), account("BANK")}};
    const SavedDocument saved = saveDocument(db(), receipt, kProgramDate);

    // The line is deleted and 250.00 applied anew by hand in the dialog, which
    // lists the bill as if this receipt had not been posted.
    messages().answer(Answer::Yes);
    // A timer does not fire inside its own handler: the nested dialog needs
    // an answerer of its own.
    ModalAnswerer entry([](QDialog* dialog) {
        // Either answerer may be offered either dialog; the title check makes each leave the
        // other's dialog alone.
        if (dialog->windowTitle() != QStringLiteral("Changing Receipts"))
            return;
        QApplication::setActiveWindow(dialog);
        // Deleting the old line uses the queued Yes. With that line gone and the amount lowered to
        // 250, the whole 250.00 is unapplied when the selection dialog opens.
        click(dialog, "deleteLine");
        retype(dialog, "amount", "250");
        click(dialog, "select");
        // The click on select returns after the nested dialog has closed, so activation has to
        // come back to this form before Save.
        QApplication::setActiveWindow(dialog);
        click(dialog, "save");
    });
    ModalAnswerer selection([](QDialog* dialog) {
        if (dialog->windowTitle() != QStringLiteral("Select Bills For Application"))
            return;
        QApplication::setActiveWindow(dialog);
        EXPECT_EQ(field<QLabel>(dialog, "unapplied")->text(), QStringLiteral("250.00"));
        click(dialog, "change");
        retype(field<QWidget>(dialog, "changeAmount"), "250");
        EXPECT_EQ(field<QLabel>(dialog, "unapplied")->text(), QStringLiteral("0.00"));
        click(dialog, "save");
    });
    // The call returns after the entry form has closed, giving the record the browser should stand
    // on, so the checks on the tables follow it.
    const qint64 repositioned = runDocumentEntry(context(), DocumentKind::Receipt,
                                                 kindInfo(DocumentKind::Receipt).modules.change,
                                                 saved.record, {saved.record}, nullptr);

    EXPECT_EQ(messages().questions,
              QStringList{"Are you sure you want to DELETE this detail line?"});
    EXPECT_EQ(repositioned, saved.record);
    // The first posting of 40000 has been replaced, not added to: a single row of -25000 remains,
    // and rctdet holds one line.
    EXPECT_EQ(arledger("RT", saved.record),
              (std::vector<ArRow>{{saved.number, -25000, bill.number}}));
    EXPECT_EQ(acledger("RT", saved.record),
              (std::vector<AcRow>{{"BANK", 25000, 0, bill.number}, {"DR", 0, 25000, ""}}));
    EXPECT_EQ(rows("rctdet"), 1);
    EXPECT_EQ(accountsImbalance(), 0);
}

}  // namespace
