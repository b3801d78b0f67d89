/*
 * Drives the client transaction form and its list dialog through their widgets, then reads the
 * ledger tables to see what was really posted. Fields are retyped by name, the marker gives the
 * reason a value is refused, and Save is expected to be disabled while a refused value stands. A
 * saved transaction is followed by its record number into the client and account ledgers, and
 * deleting it from the list must take those entries away again.
 */
#include "clients/ui/ClientTransactionDialog.h"
#include "clients/ui/ClientTransactionForm.h"
#include "data/ModuleCodes.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/LedgerUiFixture.h"
#include "ui/FieldMarker.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

using form_test::field;
using form_test::retype;

class ClientTransactionFormTest : public LedgerUiFixture {
  protected:
    // (ledger, account, debit cents, credit cents) of a transaction's entries.
    using Entry = std::tuple<std::string, qint64, qint64, qint64>;
    // Gathers what one transaction posted to both ledgers. The descending order on the table name
    // puts cledger ahead of acledger, and within a ledger the larger debit comes first, so the
    // expected lists can be written in a fixed order.
    std::vector<Entry> entries(qint64 record) {
        Query q = db().query(
            "SELECT 'cledger', clrecno, debit, credit FROM cledger WHERE tranrecno=:r "
            "AND trantype='CL' UNION ALL SELECT 'acledger', acrecno, debit, credit FROM acledger "
            "WHERE tranrecno=:r AND trantype='CL' ORDER BY 1 DESC, 3 DESC",
            {{":r", record}});
        std::vector<Entry> rows;
        while (q.next())
            rows.emplace_back(q.text(0).toStdString(), q.integer(1), q.integer(2), q.integer(3));
        return rows;
    }
};

TEST_F(ClientTransactionFormTest, ASaveMakesThreeLedgerEntriesAndUnknownCodesAreRefused) {
    ClientTransactionForm form(context(), EditMode::Add, 0);
    form_test::showForm(&form);
    EXPECT_EQ(form.windowTitle(), "Adding Client Transactions (Count: 1)");

    struct Refusal {
        const char* field;
        const char* typed;
        const char* reason;
    };
    // The refused client stays in the form while the later rows are typed, so the reason on the
    // field itself is what tells one refusal from the next. Account CL exists but is still
    // refused, being a control account.
    const Refusal refusals[] = {
        {"client", "NOPE", "Code is not valid"},
        {"account", "NOPE", "Code is not valid"},
        {"account", "CL", "Account code cannot be of control types"},
        {"date", "01/01/2025", "Date is not within the allowed date range"},
        {"debit", "-5.00", "Field cannot be negative"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.typed);
        retype(&form, r.field, QString::fromLatin1(r.typed));
        EXPECT_EQ(form.marker().reason(form.widget(r.field)), QString::fromLatin1(r.reason));
        EXPECT_FALSE(form.saveButton()->isEnabled());
    }

    // Codes are typed in lower case here; the lookup must still find them, and the form shows them
    // as OWNER and RENT after the save.
    retype(&form, "client", "owner");
    EXPECT_EQ(field<QLabel>(&form, "clientName")->text(), "Owner Estates");
    retype(&form, "date", "15/03/2024");
    retype(&form, "ref", "R1");
    retype(&form, "desc", "Repairs paid");
    retype(&form, "account", "rent");
    EXPECT_EQ(field<QLabel>(&form, "accountName")->text(), "Rental Charge");
    retype(&form, "debit", "150.00");
    retype(&form, "credit", "");
    EXPECT_EQ(form.text("credit"), "0.00");
    form.saveButton()->click();

    const qint64 record = form.lastSaved();
    ASSERT_GT(record, 0);
    // A debit of 150.00 credits the client ledger with 15000 cents, debits RENT by the same amount
    // and credits the control account CL. The two account ledger entries therefore balance.
    EXPECT_EQ(entries(record), (std::vector<Entry>{{"cledger", client, 0, 15000},
                                                   {"acledger", account("RENT"), 15000, 0},
                                                   {"acledger", account("CL"), 0, 15000}}));
    // The next transaction keeps the client and account just used.
    EXPECT_EQ(form.windowTitle(), "Adding Client Transactions (Count: 2)");
    EXPECT_EQ(form.text("client"), "OWNER");
    EXPECT_EQ(form.text("account"), "RENT");
    EXPECT_EQ(form.text("ref"), "*Change*");

    // A credit typed after a debit leaves only the credit.
    retype(&form, "debit", "150.00");
    retype(&form, "credit", "50.00");
    EXPECT_EQ(form.text("debit"), "0.00");
}

TEST_F(ClientTransactionFormTest, AmountsAreRoundedAsTypedAndBothZeroIsRefused) {
    ClientTransactionForm form(context(), EditMode::Add, 0);
    form_test::showForm(&form);
    retype(&form, "client", "owner");
    retype(&form, "date", "15/03/2024");
    retype(&form, "ref", "R1");
    retype(&form, "desc", "Repairs paid");
    retype(&form, "account", "rent");

    retype(&form, "debit", "");
    retype(&form, "credit", "0");
    // With both amounts zero the reason is put on the credit field, not on the debit.
    EXPECT_EQ(form.marker().reason(form.widget("credit")), message::kNoAmount);
    EXPECT_FALSE(form.saveButton()->isEnabled());
    // Clicking a disabled button does nothing in Qt, so the empty table confirms that no save took
    // place.
    form.saveButton()->click();
    EXPECT_EQ(count("cltran"), 0);

    // The third decimal is rounded to whole cents on leaving the field, 12.345 becoming 12.35, and
    // 1235 is what must reach the table and the ledgers. Typing the debit must also clear the
    // reason left on the credit, hence the marker count of zero.
    retype(&form, "debit", "12.345");
    EXPECT_EQ(form.text("debit"), "12.35");
    EXPECT_EQ(form.marker().count(), 0);
    form.saveButton()->click();
    const qint64 record = form.lastSaved();
    ASSERT_GT(record, 0);
    EXPECT_EQ(integer("SELECT debit FROM cltran WHERE record=:r", {{":r", record}}), 1235);
    EXPECT_EQ(entries(record), (std::vector<Entry>{{"cledger", client, 0, 1235},
                                                   {"acledger", account("RENT"), 1235, 0},
                                                   {"acledger", account("CL"), 0, 1235}}));
}

TEST_F(ClientTransactionFormTest, DeleteFromTheListRemovesTheTransactionAndItsEntries) {
    ClientTransaction t = newClientTransaction(kProgramDate, client, account("BANK"));
    t.credit = cents(8000);
    // Saving the same value twice makes two separate transactions with equal amounts, so they can
    // be told apart by record number alone.
    const qint64 kept = saveClientTransaction(db(), t);
    const qint64 gone = saveClientTransaction(db(), t);
    QList<qint64> checked;
    // The replacement records the operation code asked for and grants it, which lets the test see
    // that one delete makes exactly one access check.
    context().checkAccess = [&checked](qint64 m) {
        checked << m;
        return true;
    };
    ClientTransactionDialog list(context());
    form_test::showForm(&list);
    EXPECT_EQ(list.windowTitle(), "Maintain Client Transactions");
    ASSERT_EQ(list.rows().size(), 2u);
    EXPECT_EQ(list.rows()[0].amount, cents(8000));
    list.setCurrentRow(1);
    // Stops the test before the key press if the second row is not the transaction meant to be
    // deleted.
    ASSERT_EQ(list.currentRecord(), gone);

    // The answer is queued first because the question comes up while the key press is being
    // handled.
    messages().answer(Answer::Yes);
    QTest::keyClick(list.grid(), Qt::Key_Delete);
    EXPECT_EQ(checked, QList<qint64>{module::kDeleteClientTransactions});
    EXPECT_EQ(count("cltran"), 1);
    EXPECT_TRUE(entries(gone).empty());
    // The other transaction must keep its three entries, which shows that the delete goes by
    // transaction and not by client or account.
    EXPECT_EQ(entries(kept).size(), 3u);
    EXPECT_EQ(list.currentRecord(), kept);
}

}  // namespace
