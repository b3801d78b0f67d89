/*
 * Drives the document browser dialog through its buttons against a test database, then checks the
 * tables, the questions asked and the row the list stands on. Documents are put in place first,
 * either posted through saveDocument or inserted by hand without a number, and the dialog is
 * opened afterwards so that its list includes them. Access checks and linked forms go through
 * callbacks in the shared context, which the tests replace to record what was requested. An answer
 * other than No has to be queued before the button that asks is pressed.
 */
#include "data/ModuleCodes.h"
#include "debtors/DocumentStore.h"
#include "debtors/ui/DocumentBrowserDialog.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/LedgerUiFixture.h"

#include <QPushButton>
#include <QTableView>

namespace {

using form_test::field;

class DocumentBrowserTest : public LedgerUiFixture {
  protected:
    // A numbered bill posted as the entry form saves it.
    qint64 postBill(qint64 amountCents) {
        // The single charge line carries the same amount as the header, so the bill agrees with
        // its control amount: 10000 cents gives one credit of 10000 to RENT and one balancing
        // debit.
        DebtorDocument d = newDocument(DocumentKind::Bill, kProgramDate);
        d.header.debtor = debtor;
        d.header.amount = cents(amountCents);
        const qint64 item = integer("SELECT record FROM billitem WHERE code='RENT'");
        d.charges = {{item, "", "Rent", cents(amountCents), account("RENT")}};
        return saveDocument(db(), d, kProgramDate).record;
    }
    // A document a run left waiting for its number, with one line.
    qint64 unassigned(const QString& table, bool interest) {
        // The reference '?' marks a document as still without a number; inside the quotes it is
        // plain text, not a bind marker. The table name is put in with arg() because SQL
        // parameters can stand for values but not for tables. Nothing is written to the ledgers
        // here.
        const qint64 record = insert(QStringLiteral("INSERT INTO %1 (arprecno, ref, date, amt) "
                                                    "VALUES (:d, '?', :date, :amt)")
                                         .arg(table),
                                     {{":d", debtor},
                                      {":date", QDate(2024, 5, 1)},
                                      {":amt", QVariant::fromValue(cents(500))}});
        // The flag separates interest charges from ordinary debit notes, which share the dn table.
        // The update names dn outright, so pass interest as true only when table is "dn".
        if (interest)
            db().execute("UPDATE dn SET \"int\"=1 WHERE record=:r", {{":r", record}});
        insert(
            QStringLiteral("INSERT INTO %1det (tranrecno, \"desc\", amt, acrecno) "
                           "VALUES (:r, 'Line', :amt, :ac)")
                .arg(table),
            {{":r", record}, {":amt", QVariant::fromValue(cents(500))}, {":ac", account("RENT")}});
        return record;
    }
    void open(DocumentKind kind) {
        browser_ = std::make_unique<DocumentBrowserDialog>(context(), kind);
        form_test::showForm(browser_.get());
    }
    void press(const char* button) { field<QPushButton>(browser_.get(), button)->click(); }
    void select(qint64 record) {
        const auto& rows = browser_->rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].record == record)
                browser_->setCurrentRow(static_cast<int>(i));
        }
        // If the record is not listed, the current row stays where it was and this assertion
        // reports it. A fatal assertion leaves only this helper, so the calling test runs on.
        ASSERT_EQ(browser_->currentRecord(), record);
    }
    // Adds up the rows of both ledgers. A bill with one charge line gives 3: one in arledger, and
    // two in acledger for the credit and the debit.
    qint64 entries(const QString& type, qint64 record) {
        const SqlParams p = {{":t", type}, {":r", record}};
        return count("arledger WHERE trantype=:t AND tranrecno=:r", p) +
               count("acledger WHERE trantype=:t AND tranrecno=:r", p);
    }

    std::unique_ptr<DocumentBrowserDialog> browser_;
};

TEST_F(DocumentBrowserTest, EachKindShowsItsOwnButtonsAndColumns) {
    struct Case {
        DocumentKind kind;
        const char* caption;
        const char* numberColumn;
        bool runs;  // Process, Del. Range and Assign
    };
    const Case cases[] = {
        {DocumentKind::Bill, "Manage Bills", "Bill Number", true},
        {DocumentKind::Receipt, "Manage Receipts", "Receipt Number", false},
        {DocumentKind::CreditNote, "Manage Credit Notes", "C/Note Number", false},
        {DocumentKind::DebitNote, "Manage Debit Notes", "D/Note Number", false},
        {DocumentKind::InterestCharge, "Manage Interest Charges", "D/Note Number", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        open(c.kind);
        EXPECT_EQ(browser_->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(browser_->grid()->model()->headerData(1, Qt::Horizontal).toString(),
                  QString::fromLatin1(c.numberColumn));
        for (const char* name : {"process", "deleteRange", "assign"}) {
            // findChild gives null for a missing button, so one comparison covers both directions:
            // a kind with runs must have all three buttons, another kind none of them.
            EXPECT_EQ(browser_->findChild<QPushButton*>(name) != nullptr, c.runs) << name;
        }
        EXPECT_NE(browser_->findChild<QPushButton*>("print"), nullptr);
    }
}

TEST_F(DocumentBrowserTest, DeleteRemovesOneDocumentWithItsLinesAndLedgerEntries) {
    const qint64 first = postBill(10000);
    const qint64 second = postBill(20000);
    QList<qint64> checked;
    context().checkAccess = [&checked](qint64 m) {
        checked << m;
        return true;
    };
    open(DocumentKind::Bill);
    ASSERT_EQ(browser_->rows().size(), 2u);
    select(first);

    press("delete");  // answered No
    EXPECT_EQ(count("bill"), 2);

    messages().answer(Answer::Yes);
    press("delete");
    EXPECT_EQ(messages().questions.last(), "Are you sure you want to DELETE this record?");
    // Two presses give two entries: the right to delete is checked even when the user then answers
    // No.
    EXPECT_EQ(checked, (QList<qint64>{module::kDeleteBills, module::kDeleteBills}));
    EXPECT_EQ(count("bill WHERE record=:r", {{":r", first}}), 0);
    EXPECT_EQ(count("billdet WHERE tranrecno=:r", {{":r", first}}), 0);
    EXPECT_EQ(entries("BL", first), 0);
    // The other bill keeps its 3 ledger rows, and the account ledger as a whole still sums to
    // zero, so the deletion took away debits and credits in equal measure. The coalesce turns the
    // null sum of an empty table into 0.
    EXPECT_EQ(entries("BL", second), 3);
    EXPECT_EQ(integer("SELECT coalesce(sum(debit - credit), 0) FROM acledger"), 0);
    ASSERT_EQ(browser_->rows().size(), 1u);
    EXPECT_EQ(browser_->currentRecord(), second);
}

TEST_F(DocumentBrowserTest, RangeDeleteRemovesOnlyTheUnassignedDocumentsOfTheKind) {
    const qint64 numbered = postBill(10000);
    const qint64 waitingBill = unassigned("bill", false);
    // Two dn rows that differ in the interest flag: the interest browser must delete the first and
    // leave the second.
    const qint64 waitingInterest = unassigned("dn", true);
    const qint64 waitingNote = unassigned("dn", false);

    open(DocumentKind::Bill);
    select(numbered);
    messages().answer(Answer::Yes);
    press("deleteRange");
    EXPECT_EQ(messages().questions.last(),
              "This function deletes ALL unassigned bills. Are you sure you want to do this?");
    EXPECT_EQ(count("bill WHERE record=:r", {{":r", waitingBill}}), 0);
    EXPECT_EQ(count("billdet WHERE tranrecno=:r", {{":r", waitingBill}}), 0);
    EXPECT_EQ(count("billdet WHERE tranrecno=:r", {{":r", numbered}}), 1);
    EXPECT_EQ(browser_->currentRecord(), numbered);

    open(DocumentKind::InterestCharge);
    // The dn table holds two rows at this point, but only the flagged one is listed.
    ASSERT_EQ(browser_->rows().size(), 1u);
    messages().answer(Answer::Yes);
    press("deleteRange");
    EXPECT_EQ(
        messages().questions.last(),
        "This function deletes ALL unassigned debit notes. Are you sure you want to do this?");
    EXPECT_EQ(count("dn WHERE record=:r", {{":r", waitingInterest}}), 0);
    EXPECT_EQ(count("dndet WHERE tranrecno=:r", {{":r", waitingInterest}}), 0);
    EXPECT_EQ(count("dndet WHERE tranrecno=:r", {{":r", waitingNote}}), 1);
    EXPECT_TRUE(browser_->rows().empty());
}

TEST_F(DocumentBrowserTest, ProcessAssignAndPrintOpenTheirFormsAndTheListIsReadAgain) {
    const qint64 numbered = postBill(10000);
    QList<std::pair<qint64, qint64>> opened;
    // Takes the place of the linked forms: it notes the module and record passed and adds an
    // unnumbered bill, so that a later row count shows whether the list was read again.
    context().openLinked = [&](qint64 module, qint64 record, QWidget*) {
        opened << std::pair{module, record};
        unassigned("bill", false);
        return true;
    };
    open(DocumentKind::Bill);
    select(numbered);
    press("process");
    press("assign");
    select(numbered);
    press("print");
    EXPECT_EQ(opened, (QList<std::pair<qint64, qint64>>{{module::kProcessBills, numbered},
                                                        {module::kAssignBillNumbers, numbered},
                                                        {module::kPrintBills, numbered}}));
    // The posted bill plus one added by each of the three openings makes 4.
    EXPECT_EQ(browser_->rows().size(), 4u);
    EXPECT_EQ(browser_->currentRecord(), numbered);

    // Change, Delete, Assign and Print need a current document; an empty list asks nothing.
    db().execute("DELETE FROM bill");
    open(DocumentKind::Bill);
    QList<qint64> checked;
    context().checkAccess = [&checked](qint64 m) {
        checked << m;
        return true;
    };
    for (const char* button : {"change", "display", "delete", "deleteRange", "assign", "print"})
        press(button);
    EXPECT_TRUE(checked.isEmpty());
    EXPECT_TRUE(messages().questions.isEmpty());
}

}  // namespace
