/*
 * Tests how a debtor's receipt is spread over the bills still owed. Ledger entries posted by the
 * fixture give the outstanding bills, and a BillApplication built from the database and a document
 * turns them into rows, taking over amounts from the document's settlement lines. The rows are
 * then changed by autoApply(), toggle(), change() or reset(), and unapplied() tells what is left
 * of the header amount. Nothing reaches the document until saveInto() writes the rows back to its
 * settlement lines. Amounts are whole cents throughout.
 */
#include "tests/core/DocumentFixture.h"

#include "debtors/BillApplication.h"
#include "debtors/DocumentStore.h"

namespace {

class BillApplicationTest : public DocumentFixture {
  protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The account passed to saveInto(), which new settlement lines receive.
        bank = account("BANK");
    }

    // Writes straight to the ledger without a document behind it. A positive amount raises what is
    // owed and a negative one lowers it; receipts and credit notes name the bill they reduce in
    // ref2.
    void postEntry(const QString& ref, const QDate& date, qint64 amt, const QString& type = "BL",
                   const QString& ref2 = {}) {
        db().execute(
            "INSERT INTO arledger (arprecno, ref, ref2, date, amt, trantype, tranrecno) "
            "VALUES (:d, :ref, :ref2, :date, :amt, :type, 1)",
            {{":d", debtor},
             {":ref", ref},
             {":ref2", ref2},
             {":date", date},
             {":amt", QVariant::fromValue(cents(amt))},
             {":type", type}});
    }

    // Builds an unsaved receipt; control is the header amount that the rows may use up.
    DebtorDocument receipt(qint64 control) {
        DebtorDocument d = newDocument(DocumentKind::Receipt, kProgramDate);
        d.header.debtor = debtor;
        d.header.amount = cents(control);
        return d;
    }

    // Gives the applied amounts in row order, so a whole distribution can be compared at once.
    static std::vector<qint64> applied(const BillApplication& a) {
        std::vector<qint64> amounts;
        for (const ApplicationRow& r : a.rows())
            amounts.push_back(r.applied.cents());
        return amounts;
    }

    qint64 bank = 0;
};

// The bills are posted out of date order, so the sorting can't come from the order of insertion.
TEST_F(BillApplicationTest, ListsOutstandingBillsOldestFirst) {
    postEntry("BL2", QDate(2024, 2, 1), 40000);
    postEntry("BL1", QDate(2024, 1, 1), 30000);
    postEntry("BL3", QDate(2024, 3, 1), 10000);
    postEntry("RT1", QDate(2024, 3, 5), -10000, "RT", "BL3");  // paid in full
    postEntry("CN1", QDate(2024, 3, 6), -5000, "CN", "BL2");
    postEntry("DN1", QDate(2023, 12, 1), 700, "DN", "Repairs");
    postEntry("BL2", QDate(2023, 11, 1), 100);  // a group shows its earliest date

    // BL3 is paid down to zero and drops out. DN1 stays under its own reference, since its ref2 is
    // plain text and not treated as a bill.
    const std::vector<ApplicationRow> rows =
        outstandingBills(db(), debtor, DocumentKind::Receipt, 0);
    // Collected only to show the rows found if the count is wrong.
    std::string listed;
    for (const ApplicationRow& r : rows)
        listed += r.ref.toStdString() + " " + r.balance.toDisplay().toStdString() + "; ";
    ASSERT_EQ(rows.size(), 3u) << listed;
    EXPECT_EQ(rows[0].ref, "BL2");
    EXPECT_EQ(rows[0].date, QDate(2023, 11, 1));
    // 40000 - 5000 from the credit note + 100 from the second BL2 entry = 35100.
    EXPECT_EQ(rows[0].balance, cents(35100));
    EXPECT_EQ(rows[1].ref, "DN1");
    EXPECT_EQ(rows[2].ref, "BL1");
    EXPECT_EQ(rows[2].balance, cents(30000));
}

TEST_F(BillApplicationTest, AutoSettlesTheOldestBillsUpToTheAmount) {
    postEntry("BL1", QDate(2024, 1, 1), 30000);
    postEntry("BL2", QDate(2024, 2, 1), 40000);
    // A negative balance with the earliest date, so it is row 0. It takes no money and adds none
    // either: with 80000 against 70000 owed, exactly 10000 is left over.
    postEntry("OB", QDate(2023, 1, 1), -2000, "DROB");
    struct Case {
        const char* name;
        qint64 control;
        std::vector<qint64> applied;
        qint64 unapplied;
    };
    const std::vector<Case> cases = {
        {"spread over two bills", 50000, {0, 30000, 20000}, 0},
        {"more than owed", 80000, {0, 30000, 40000}, 10000},
        {"part of the oldest", 100, {0, 100, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BillApplication a(db(), receipt(c.control));
        a.autoApply();
        EXPECT_EQ(applied(a), c.applied);
        EXPECT_EQ(a.unapplied(), cents(c.unapplied));
    }
    // The whole 50000 sits on BL1 by hand, although only 30000 is owed there. As nothing is left
    // to apply, autoApply() leaves even this excess alone.
    BillApplication nothing(db(), receipt(50000));
    nothing.change(1, cents(50000));
    nothing.autoApply();  // nothing left to apply
    EXPECT_EQ(applied(nothing), (std::vector<qint64>{0, 50000, 0}));

    // Here 15000 is still free, so autoApply() does its work: BL1 is cut from 35000 to its balance
    // of 30000, and the 20000 then available goes to BL2.
    BillApplication over(db(), receipt(50000));
    over.change(1, cents(35000));  // beyond the bill's balance
    over.autoApply();
    EXPECT_EQ(applied(over), (std::vector<qint64>{0, 30000, 20000}));
    EXPECT_EQ(over.unapplied(), Money());
}

TEST_F(BillApplicationTest, ToggleResetChangeAndSave) {
    postEntry("BL1", QDate(2024, 1, 1), 30000);
    postEntry("BL2", QDate(2024, 2, 1), 40000);
    DebtorDocument d = receipt(50000);
    // "ELSEWHERE" matches no outstanding bill and so gets no row, but its amount still counts as
    // used: 50000 - 5000 - 1000 = 44000.
    d.settlements = {{"BL2", cents(5000), 77}, {"ELSEWHERE", cents(1000), 77}};

    BillApplication a(db(), d);
    EXPECT_EQ(applied(a), (std::vector<qint64>{0, 5000}));
    EXPECT_EQ(a.unapplied(), cents(44000));

    // Switching a row on applies its full balance, 30000, and switching it off gives the same
    // amount back.
    a.toggle(0, true);
    EXPECT_EQ(applied(a), (std::vector<qint64>{30000, 5000}));
    EXPECT_EQ(a.unapplied(), cents(14000));
    a.toggle(0, false);
    EXPECT_EQ(applied(a), (std::vector<qint64>{0, 5000}));
    EXPECT_EQ(a.unapplied(), cents(44000));

    // A row that already has an amount offers that amount as the starting value for a change.
    EXPECT_EQ(a.changeStart(1), cents(5000));
    EXPECT_FALSE(a.change(1, Money()));
    EXPECT_TRUE(a.change(1, cents(12000)));
    EXPECT_EQ(a.unapplied(), cents(37000));

    // The existing BL2 line is updated in place and keeps its account 77; the account passed in is
    // not used for it. BL1 has nothing applied and gets no line.
    a.saveInto(d.settlements, bank);
    ASSERT_EQ(d.settlements.size(), 2u);
    EXPECT_EQ(d.settlements[0].amount, cents(12000));
    EXPECT_EQ(d.settlements[0].acrecno, 77);

    // Now BL1 has an amount, so a line is appended at the end, this time with the account passed
    // in.
    a.toggle(0, true);
    a.saveInto(d.settlements, bank);
    ASSERT_EQ(d.settlements.size(), 3u);
    EXPECT_EQ(d.settlements[2].ref, "BL1");
    EXPECT_EQ(d.settlements[2].amount, cents(30000));
    EXPECT_EQ(d.settlements[2].acrecno, bank);

    // The reset clears the listed rows only. The 1000 for "ELSEWHERE" stays in use, which leaves
    // 49000, and the progress reported ends at 100.
    int lastPercent = 0;
    a.reset([&](int p) { lastPercent = p; });
    EXPECT_EQ(lastPercent, 100);
    EXPECT_EQ(applied(a), (std::vector<qint64>{0, 0}));
    EXPECT_FALSE(a.rows()[0].toggle);
    EXPECT_EQ(a.unapplied(), cents(49000));
    // Saving with nothing applied in any row keeps the lines as they were: there are still three,
    // and BL2 still has its 12000.
    const std::vector<SettlementLine> before = d.settlements;
    a.saveInto(d.settlements, bank);
    ASSERT_EQ(d.settlements.size(), before.size());
    EXPECT_EQ(d.settlements[0].amount, before[0].amount);
}

// Both BL1 lines go into one row, 3000 + 2000 = 5000, and with 500 elsewhere 14500 is left.
// Applying it automatically fills BL1 up to 10000 and gives the remaining 9500 to BL2.
TEST_F(BillApplicationTest, TwoLinesForOneBillBecomeOneLineWithItsAppliedAmount) {
    postEntry("BL1", QDate(2024, 1, 1), 10000);
    postEntry("BL2", QDate(2024, 2, 1), 40000);
    DebtorDocument d = receipt(20000);
    d.settlements = {
        {"BL1", cents(3000), 77}, {"ELSEWHERE", cents(500), 77}, {"BL1", cents(2000), 77}};

    BillApplication a(db(), d);
    EXPECT_EQ(applied(a), (std::vector<qint64>{5000, 0}));
    EXPECT_EQ(a.unapplied(), cents(14500));
    a.autoApply();
    EXPECT_EQ(applied(a), (std::vector<qint64>{10000, 9500}));
    a.saveInto(d.settlements, bank);

    // The first BL1 line takes the full amount and the second disappears. Had it stayed, its 2000
    // would be counted twice and the total would no longer match the header's 20000.
    ASSERT_EQ(d.settlements.size(), 3u);
    EXPECT_EQ(d.settlements[0].ref, "BL1");
    EXPECT_EQ(d.settlements[0].amount, cents(10000));
    EXPECT_EQ(d.settlements[1].ref, "ELSEWHERE");
    EXPECT_EQ(d.settlements[2].ref, "BL2");
    EXPECT_EQ(countedTotal(d), cents(20000));
    EXPECT_EQ(documentDifference(d), Money());
}

TEST_F(BillApplicationTest, AChangedReceiptSeesItsBillsAsBeforeIt) {
    postEntry("BL1", QDate(2024, 1, 1), 30000);
    DebtorDocument d = receipt(30000);
    d.header.date = QDate(2024, 3, 1);
    d.settlements = {{"BL1", cents(30000), bank}};
    // Saving posts the receipt against BL1, and the record number kept here is needed to load it
    // again.
    d.header.record = saveDocument(db(), d, kProgramDate).record;

    EXPECT_TRUE(outstandingBills(db(), debtor, DocumentKind::Receipt, 0).empty());
    // BL1 is settled for everyone else, but the receipt's own posting is left out when it is
    // opened for change. Its balance is therefore 30000 again, with the same amount already
    // applied.
    BillApplication a(db(), loadDocument(db(), DocumentKind::Receipt, d.header.record));
    ASSERT_EQ(a.rows().size(), 1u);
    EXPECT_EQ(a.rows()[0].balance, cents(30000));
    EXPECT_EQ(a.rows()[0].applied, cents(30000));
    EXPECT_EQ(a.unapplied(), Money());
    EXPECT_EQ(defaultSettlementAccount(db(), DocumentKind::CreditNote), account("CNADJ"));
}

// An empty list is a normal state: reset() and autoApply() run without rows, and the full amount
// stays unapplied.
TEST_F(BillApplicationTest, ADebtorWithoutEntriesHasNothingToApply) {
    BillApplication a(db(), receipt(5000));
    EXPECT_TRUE(a.rows().empty());
    a.reset();
    a.autoApply();
    EXPECT_EQ(a.unapplied(), cents(5000));
}

}  // namespace
