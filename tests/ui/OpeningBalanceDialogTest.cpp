/*
 * Exercises the opening balances list and its entry form against a ledger store. Rows saved in the
 * form collect in an OpeningBalanceList in memory, and closing the list dialog turns them into
 * ledger entries plus one contra entry in the accounts ledger. The tests therefore look at the
 * rows before close() and at the tables after it. They also cover refused amounts, deletion, an
 * untouched list and a write that fails.
 */
#include "data/ModuleCodes.h"
#include "debtors/ui/OpeningBalanceDialog.h"
#include "debtors/ui/OpeningBalanceForm.h"
#include "masters/MasterMessages.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/LedgerUiFixture.h"
#include "ui/FieldMarker.h"

#include <QLabel>
#include <QPushButton>

namespace {

using form_test::field;
using form_test::retype;

class OpeningBalanceDialogTest : public LedgerUiFixture {
  protected:
    // One balance as the operator types it. The sign of the amount picks the side: "100.00"
    // becomes a debit, "-30.00" a credit.
    struct Typed {
        const char* code;
        const char* ref;
        const char* amount;
    };

    // Adds the balances one after another in one add-mode form, as an
    // operator does, and closes the form.
    void addThroughTheForm(OpeningBalanceDialog& list, const std::vector<Typed>& balances) {
        // Must exist before the button is clicked: the click opens a modal form and returns only
        // once that form is closed, so the typing has to happen in this callback.
        form_test::ModalAnswerer answerer([&](QDialog* dialog) {
            auto* form = qobject_cast<OpeningBalanceForm*>(dialog);
            ASSERT_NE(form, nullptr);
            QApplication::setActiveWindow(form);
            for (const Typed& b : balances) {
                retype(form, "code", QString::fromLatin1(b.code));
                retype(form, "ref", QString::fromLatin1(b.ref));
                retype(form, "amt", QString::fromLatin1(b.amount));
                // Saving in add mode leaves the form open for the next balance, which is why one
                // form serves the whole loop.
                field<QPushButton>(form, "save")->click();
            }
            // Taken after the last save, when the caption counts the row to be typed next: two
            // saved balances give "Count: 3".
            captions << form->windowTitle();
            // Rejecting ends the form without adding another row; the rows already saved stay in
            // the list.
            form->reject();
        });
        field<QPushButton>(&list, "add")->click();
    }

    // (account, debit cents, credit cents, ref) of the accounts ledger's entries of a type.
    using AcRow = std::tuple<qint64, qint64, qint64, std::string>;
    // Ordered by record number, so tests can compare the result with a list in the order expected
    // of the entries.
    std::vector<AcRow> acledger(const QString& type) {
        Query q = db().query(
            "SELECT acrecno, debit, credit, ref FROM acledger WHERE trantype=:t "
            "ORDER BY record",
            {{":t", type}});
        std::vector<AcRow> rows;
        while (q.next())
            rows.emplace_back(q.integer(0), q.integer(1), q.integer(2), q.text(3).toStdString());
        return rows;
    }

    QStringList captions;
};

TEST_F(OpeningBalanceDialogTest, ClosingTheListRewritesTheBalancesWithTheContraEntry) {
    insert("INSERT INTO client (code, name) VALUES ('OTHER', 'Other Estates')");
    const qint64 other = integer("SELECT record FROM client WHERE code='OTHER'");
    OpeningBalanceDialog list(context(), OpeningKind::Client);
    form_test::showForm(&list);
    EXPECT_EQ(list.windowTitle(), "Manage Client Opening Balances");
    EXPECT_EQ(list.contraDate(), QDate(2024, 1, 1));
    // Moves the contra date away from its default, so the date check at the end cannot pass by
    // accident.
    retype(&list, "contraDate", "31/12/2023");

    // The first code is typed in lower case and must still find the client; the second amount is
    // negative to produce a credit.
    addThroughTheForm(list, {{"owner", "OB1", "100.00"}, {"OTHER", "OB2", "-30.00"}});
    EXPECT_EQ(captions, QStringList{"Adding Client Opening Balances (Count: 3)"});
    ASSERT_EQ(list.list().rows().size(), 2u);
    // The footer is the signed total: 100.00 - 30.00 = 70.00.
    EXPECT_EQ(field<QLabel>(&list, "footer")->text(), "70.00");
    EXPECT_EQ(count("cledger"), 0);  // nothing reaches the ledgers while the list is open

    list.close();
    EXPECT_FALSE(list.isVisible());
    const SqlParams owner = {{":c", client}}, otherParams = {{":c", other}};
    EXPECT_EQ(integer("SELECT debit FROM cledger WHERE trantype='CLOB' AND clrecno=:c", owner),
              10000);
    EXPECT_EQ(
        integer("SELECT credit FROM cledger WHERE trantype='CLOB' AND clrecno=:c", otherParams),
        3000);
    // The contra entry balances the set: debits are 10000 cents, credits 3000 + 7000 = 10000. Both
    // balances go to the same control account and keep their own references.
    EXPECT_EQ(acledger("CLOB"), (std::vector<AcRow>{{account("CL"), 10000, 0, "OB1"},
                                                    {account("CL"), 0, 3000, "OB2"},
                                                    {account("OBCTRL"), 0, 7000, "OBCONTRA"}}));
    EXPECT_EQ(db().scalar("SELECT date FROM acledger WHERE ref='OBCONTRA'").toString(),
              "2023-12-31");
}

TEST_F(OpeningBalanceDialogTest, AZeroAmountIsRefusedAndABlankOneBecomesZero) {
    OpeningBalanceList rows(db(), OpeningKind::Debtor);
    OpeningBalanceForm form(context(), EditMode::Add, rows, -1);
    form_test::showForm(&form);
    EXPECT_EQ(form.windowTitle(), "Adding Debtor Opening Balances (Count: 1)");
    retype(&form, "code", "NOPE");
    EXPECT_EQ(form.marker().reason(form.widget("code")), "Code is not valid");
    retype(&form, "code", "T1");
    EXPECT_EQ(field<QLabel>(&form, "name")->text(), "Tenant One");
    // A blank amount is first turned into 0.00 and then judged as a zero, so the operator sees a
    // number along with the reason.
    retype(&form, "amt", "");
    EXPECT_EQ(form.text("amt"), "0.00");
    EXPECT_EQ(form.marker().reason(form.widget("amt")), "Amount cannot be zero");
    EXPECT_FALSE(form.saveButton()->isEnabled());
    // Coming back to the amount clears its mark so it may be typed again.
    form.widget("amt")->setFocus();
    EXPECT_FALSE(form.marker().isMarked(form.widget("amt")));
}

TEST_F(OpeningBalanceDialogTest, AnUntouchedListWritesNothingAndAnEmptiedOneRemovesAll) {
    // Puts one debtor balance into the ledgers directly, so both dialogs below start with a row to
    // load.
    rewriteOpeningBalances(db(), OpeningKind::Debtor,
                           {{debtor, "T1", "Tenant One", "OB", QDate(2024, 1, 1), cents(5000)}},
                           QDate(2024, 1, 1));
    // The highest record number serves as a marker: if it is unchanged after closing, no newer
    // entry was written.
    const qint64 lastEntry = integer("SELECT max(record) FROM acledger");
    {
        // Opened and closed without an edit; the block destroys this dialog before the second one
        // loads the same balances.
        OpeningBalanceDialog list(context(), OpeningKind::Debtor);
        list.show();
        list.close();
    }
    EXPECT_EQ(integer("SELECT max(record) FROM acledger"), lastEntry);

    OpeningBalanceDialog list(context(), OpeningKind::Debtor);
    form_test::showForm(&list);
    ASSERT_EQ(list.list().rows().size(), 1u);
    list.setCurrentRow(0);
    QList<qint64> checked;
    // Grants access while noting which module was asked for, so the test can tell that deletion
    // checks its own right, once.
    context().checkAccess = [&checked](qint64 m) {
        checked << m;
        return true;
    };
    // The answer is set before the click because deleting asks for confirmation.
    messages().answer(Answer::Yes);
    field<QPushButton>(&list, "delete")->click();
    EXPECT_EQ(checked, QList<qint64>{module::kDeleteDebtorOpeningBalances});
    list.close();
    // Closing an emptied list counts as a change: the old entries go from both ledgers, and no
    // contra entry remains.
    EXPECT_EQ(count("arledger WHERE trantype='DROB'"), 0);
    EXPECT_EQ(count("acledger WHERE trantype='DROB'"), 0);
}

// Closing the list is the only moment its rows reach the ledgers: a write
// that fails must not throw the operator's rows away with the window.
TEST_F(OpeningBalanceDialogTest, AFailedRewriteKeepsTheListOpen) {
    OpeningBalanceDialog list(context(), OpeningKind::Client);
    form_test::showForm(&list);
    addThroughTheForm(list, {{"OWNER", "OB1", "100.00"}});
    // Makes the accounts ledger unavailable, so the rewrite fails. The client ledger must stay
    // empty too, or the two would disagree.
    db().execute("ALTER TABLE acledger RENAME TO acledger_gone");
    list.close();
    EXPECT_TRUE(list.isVisible());
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(messages().shown[0].kind, MessageKind::Error);
    EXPECT_EQ(count("cledger"), 0);
    EXPECT_EQ(list.list().rows().size(), 1u);

    db().execute("ALTER TABLE acledger_gone RENAME TO acledger");
    // The same list can be closed again once the cause is gone. A count of one shows that the
    // failed attempt left nothing behind to double the entry.
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(count("cledger WHERE trantype='CLOB'"), 1);
}

TEST_F(OpeningBalanceDialogTest, TheAmountIsReadAsTypedAndARefusalSaysWhy) {
    OpeningBalanceList list(db(), OpeningKind::Debtor);
    OpeningBalanceForm form(context(), EditMode::Add, list, 0);
    form_test::showForm(&form);
    retype(&form, "code", "T1");
    retype(&form, "ref", "OB1");
    struct Case {
        const char* typed;
        const char* shown;
        QString reason;
    };
    // Unreadable text stays as typed, while numbers are rounded to cents before they are judged:
    // 0.004 becomes 0.00 and is refused as zero, -12.345 becomes -12.35. The valid case must stay
    // last because the form is saved as the loop leaves it.
    const std::vector<Case> cases = {
        {"abc", "abc", master_msg::kNotNumber},
        {"", "0.00", message::kAmountZero},
        {"0.004", "0.00", message::kAmountZero},
        {"-12.345", "-12.35", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(&form, "amt", QString::fromLatin1(c.typed));
        EXPECT_EQ(form.marker().reason(form.widget("amt")), c.reason);
        EXPECT_EQ(form.text("amt"), QString::fromLatin1(c.shown));
    }
    field<QPushButton>(&form, "save")->click();
    ASSERT_EQ(list.rows().size(), 1u);
    // The stored amount is the rounded one shown, -12.35, held as -1235 cents.
    EXPECT_EQ(list.rows()[0].amount, cents(-1235));
}

}  // namespace
