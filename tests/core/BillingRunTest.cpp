/*
 * Follows bills from a debtor's standing items to the ledgers. BillingRun turns the items that are
 * due into bills and bill lines with the reference "?", and posts nothing. NumberAssignment then
 * gives those documents their numbers and writes the entries to arledger and acledger. The tests
 * set up debtors and items in the database, run one of the two steps and read the tables back with
 * SQL. Amounts are in cents and areas in hundredths, so a product of the two has to be divided by
 * 100.
 */
#include "ProcessFixture.h"

#include "data/LedgerEntries.h"
#include "data/Refusal.h"
#include "processes/BillingRun.h"
#include "processes/NumberAssignment.h"

namespace {

// The day of the bill date plays no part; the text runs from the first to the last day of its
// month. The February cases cover a common leap year, a common year and both kinds of century
// year.
TEST(BillingRules, PeriodTextCoversTheBillDatesMonth) {
    const struct {
        QDate billDate;
        const char* period;
    } cases[] = {
        {{2024, 2, 15}, "01/02/2024-29/02/2024"},  {{2023, 2, 15}, "01/02/2023-28/02/2023"},
        {{2000, 2, 1}, "01/02/2000-29/02/2000"},   {{1900, 2, 28}, "01/02/1900-28/02/1900"},
        {{2024, 12, 31}, "01/12/2024-31/12/2024"}, {{2024, 4, 30}, "01/04/2024-30/04/2024"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(billingPeriodText(c.billDate), QString::fromLatin1(c.period)) << c.period;
    }
}

class BillingRunTest : public ProcessFixture {
  protected:
    void SetUp() override {
        ProcessFixture::SetUp();
        client = addClient("OWNER");
    }

    // By default, bills that have no number yet are removed before new ones are made.
    BillingRunResult bill(QDate date, bool clearFirst = true) {
        return BillingRun(db()).run(date, clearFirst);
    }

    qint64 client = 0;
};

TEST_F(BillingRunTest, BillsDueDebtorsWithTheirPositiveItems) {
    const qint64 plain = addDebtor(client, "A1", "Plain");
    standingItem(plain, "RENT", 100000);
    standingItem(plain, "SERV", 0);  // zero items give no line
    standingItem(plain, "PARK", 5050);
    // A2 to A4 each miss one condition for a bill: A2 is stopped, A3 has February switched off by
    // mon2=0, and A4 has no items. So only two of the five debtors are billed.
    const qint64 stopped = addDebtor(client, "A2", "Stopped");
    standingItem(stopped, "RENT", 100000);
    setDebtor(stopped, "stopbill=1");
    const qint64 notDue = addDebtor(client, "A3", "Not due in February");
    standingItem(notDue, "RENT", 100000);
    setDebtor(notDue, "mon2=0");
    addDebtor(client, "A4", "Without items");
    const qint64 area = addDebtor(client, "A5", "By area");
    setDebtor(area, "area=12345");
    standingItem(area, "SERV", 120, true);
    standingItem(area, "ELEC", 333, true);
    standingItem(area, "WATE", 1000);  // not by area

    const BillingRunResult result = bill({2024, 2, 15});
    EXPECT_EQ(result.billsAdded, 2);
    EXPECT_EQ(result.message, QStringLiteral("Processing completed. 2 bills added."));

    // The area is 123.45: 1.20 x 123.45 = 148.14, and 3.33 x 123.45 = 411.0885, rounded to 411.09.
    // The third item is a fixed amount and is added without the area.
    const struct {
        qint64 debtor;
        qint64 lines;
        qint64 amount;
    } expected[] = {{plain, 2, 105050}, {area, 3, 14814 + 41109 + 1000}};
    for (const auto& e : expected) {
        const SqlParams p{{":d", e.debtor}};
        // The three columns are compared as one text. A NULL in ref2 would make the whole
        // concatenation NULL, hence the coalesce.
        EXPECT_EQ(text("SELECT ref || '|' || date || '|' || coalesce(ref2, 'NULL') FROM bill WHERE "
                       "arprecno=:d",
                       p),
                  "?|2024-02-15|NULL");
        // Counts only lines that carry the period text, so a line with another description would
        // fail here as well.
        EXPECT_EQ(integer("SELECT count(*) FROM billdet l JOIN bill b ON b.record=l.tranrecno "
                          "WHERE b.arprecno=:d "
                          "AND l.\"desc\"='01/02/2024-29/02/2024'",
                          p),
                  e.lines);
        // The amount in the bill's header and the sum of its lines are stored separately and have
        // to agree.
        EXPECT_EQ(integer("SELECT amt FROM bill WHERE arprecno=:d", p), e.amount);
        EXPECT_EQ(integer("SELECT sum(l.amt) FROM billdet l JOIN bill b ON b.record=l.tranrecno "
                          "WHERE b.arprecno=:d",
                          p),
                  e.amount);
    }
    EXPECT_EQ(integer("SELECT count(*) FROM billdet l JOIN bill b ON b.record=l.tranrecno "
                      "WHERE b.arprecno=:d AND l.acrecno=:rent",
                      {{":d", plain}, {":rent", account("RENT")}}),
              1);
    // Making bills leaves both ledgers empty; entries appear only when numbers are assigned.
    EXPECT_EQ(integer("SELECT count(*) FROM arledger") + integer("SELECT count(*) FROM acledger"),
              0);
}

// Each line is rate x area / 100. The last two cases with a rate of 5 give 7.5 and 6.5 cents and
// become 8 and 7, so halves go up and not to the nearest even cent, which would turn 6.5 into 6.
TEST_F(BillingRunTest, AreaItemsAreRoundedOnceToCents) {
    const struct {
        qint64 rateCents;
        qint64 areaHundredths;
        qint64 lineCents;
    } cases[] = {
        {120, 15000, 18000},  // 1.20 x 150.00
        {333, 12345, 41109},  // 411.0885
        {5, 150, 8},          // 0.075: a half cent goes up
        {5, 130, 7},          // 0.065
        {100000, 100, 100000},
    };
    std::vector<qint64> debtors;
    for (const auto& c : cases) {
        // The number of debtors so far makes each code unique: X0, X1 and so on.
        const qint64 d =
            addDebtor(client, QStringLiteral("X%1").arg(debtors.size()), QStringLiteral("By area"));
        setDebtor(d, QStringLiteral("area=%1").arg(c.areaHundredths));
        standingItem(d, "SERV", c.rateCents, true);
        debtors.push_back(d);
    }
    bill({2024, 5, 2});
    // debtors[i] was made from cases[i], so the same index gives the expected amount.
    for (size_t i = 0; i < debtors.size(); ++i) {
        EXPECT_EQ(integer("SELECT l.amt FROM billdet l JOIN bill b ON b.record=l.tranrecno WHERE "
                          "b.arprecno=:d",
                          {{":d", debtors[i]}}),
                  cases[i].lineCents)
            << cases[i].rateCents << " x " << cases[i].areaHundredths;
    }
}

TEST_F(BillingRunTest, ALineBeyondMoneyStopsTheRunNamingTheDebtorAndItem) {
    // The product for HUGE, about 10^18, still fits in 64 bits, but its result is beyond the
    // largest amount. For WRAP the product is 2^70, which would wrap to 0 in 64 bits and look like
    // an item without an amount, so the overflow itself must be noticed.
    const struct {
        const char* debtor;
        qint64 rateCents;
        qint64 areaHundredths;
        const char* refusal;
    } cases[] = {
        {"HUGE", 999999999, 999999999,
         "Debtor HUGE, bill item SERV: Amount cannot be beyond 999,999,999.99"},
        {"WRAP", 1LL << 40, 1LL << 30, "Debtor WRAP, bill item SERV: "},
    };
    // This debtor can be billed without trouble. That no bill at all exists after the refusal
    // shows that the run is all or nothing.
    standingItem(addDebtor(client, "FINE", "Billed as usual"), "RENT", 100000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.debtor);
        const qint64 d = addDebtor(client, QLatin1String(c.debtor), QStringLiteral("By area"));
        setDebtor(d, QStringLiteral("area=%1").arg(c.areaHundredths));
        standingItem(d, "SERV", c.rateCents, true);
        // Stays empty if nothing is thrown, and then the search for the expected text fails.
        std::string refusal;
        try {
            bill({2024, 5, 2});
        } catch (const Refusal& e) {
            refusal = e.what();
        }
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        EXPECT_EQ(integer("SELECT count(*) FROM bill") + integer("SELECT count(*) FROM billdet"),
                  0);
        // Without its item the debtor is no longer billed, so the next case is refused for its own
        // debtor and not for this one.
        db().execute("DELETE FROM artobill WHERE arprecno=:d", {{":d", d}});
    }
}

TEST_F(BillingRunTest, ClearFirstReplacesEveryUnassignedBillOtherwiseAddsASecondSet) {
    const qint64 debtor = addDebtor(client, "B1", "Tenant");
    standingItem(debtor, "RENT", 100000);
    // Unassigned bills are known by their "?" alone, so one entered by hand is cleared like one
    // from an earlier run. The numbered bill has to survive all the steps.
    addDocument("bill", debtor, "?", {{billItem("RENT"), "by hand", 500, account("RENT")}}, 500);
    addDocument("bill", debtor, "BL00009", {{billItem("RENT"), "numbered", 700, account("RENT")}},
                700);
    // The first run replaces the bill made by hand, the second adds another beside it, and the
    // third clears both and leaves one new bill.
    const struct {
        bool clearFirst;
        qint64 unassigned;
    } steps[] = {{true, 1}, {false, 2}, {true, 1}};
    for (const auto& s : steps) {
        bill({2024, 3, 1}, s.clearFirst);
        EXPECT_EQ(integer("SELECT count(*) FROM bill WHERE ref='?'"), s.unassigned) << s.clearFirst;
        // No line may be left behind whose bill was cleared.
        EXPECT_EQ(
            integer(
                "SELECT count(*) FROM billdet WHERE tranrecno NOT IN (SELECT record FROM bill)"),
            0);
    }
    EXPECT_EQ(integer("SELECT count(*) FROM bill WHERE ref='BL00009'"), 1);
    // The message uses the singular for one bill.
    EXPECT_EQ(bill({2024, 3, 1}).message, QStringLiteral("Processing completed. 1 bill added."));
}

// Shares the billing fixture, but its tests enter documents directly instead of running the
// billing first.
class AssignmentTest : public BillingRunTest {};

TEST_F(AssignmentTest, NumbersAndPostsBillsSkippingThoseWithoutLines) {
    const qint64 rent = account("RENT"), serv = account("SERV"), dr = account("DR");
    const qint64 debtor = addDebtor(client, "C1", "Tenant");
    const qint64 first = addDocument(
        "bill", debtor, "?",
        {{billItem("RENT"), "p", 10000, rent}, {billItem("SERV"), "p", 5000, serv}}, 15000);
    // Placed between two bills with lines to show that a skipped bill uses up no number: the next
    // one becomes BL00002, and the next free number is 3.
    const qint64 empty = addDocument("bill", debtor, "?", {}, 0);
    const qint64 second =
        addDocument("bill", debtor, "?", {{billItem("RENT"), "p", 2000, rent}}, 2000);

    const AssignmentResult result = NumberAssignment(db()).run(DocumentKind::Bill);
    EXPECT_EQ(
        result.message,
        QStringLiteral("Processing completed. 2 bills assigned. 1 bill without lines skipped."));
    EXPECT_EQ(text("SELECT ref FROM bill WHERE record=:r", {{":r", first}}), "BL00001");
    EXPECT_EQ(text("SELECT ref FROM bill WHERE record=:r", {{":r", second}}), "BL00002");
    EXPECT_EQ(text("SELECT ref FROM bill WHERE record=:r", {{":r", empty}}), "?");
    EXPECT_EQ(integer("SELECT billnextno FROM prefer"), 3);
    // The debtor's ledger gets one entry for the whole bill. The account ledger gets a credit for
    // each line, 10000 and 5000, and a single debit of 15000 to the control account.
    EXPECT_EQ(
        integer("SELECT count(*) FROM arledger WHERE tranrecno=:r AND amt=15000 AND ref='BL00001'",
                {{":r", first}}),
        1);
    EXPECT_EQ(
        integer("SELECT count(*) FROM acledger WHERE tranrecno=:r AND credit>0", {{":r", first}}),
        2);
    EXPECT_EQ(integer("SELECT debit FROM acledger WHERE tranrecno=:r AND acrecno=:dr",
                      {{":r", first}, {":dr", dr}}),
              15000);
    EXPECT_EQ(integer("SELECT count(*) FROM arledger WHERE tranrecno=:r", {{":r", empty}}), 0);
}

// With nothing to do the run still succeeds and reports 0. The sentence about skipped documents is
// left out when there are none.
TEST_F(AssignmentTest, CountsInTheCompletionMessage) {
    EXPECT_EQ(NumberAssignment(db()).run(DocumentKind::Bill).message,
              QStringLiteral("Processing completed. 0 bills assigned."));
    const qint64 debtor = addDebtor(client, "C2", "Tenant");
    addDocument("dn", debtor, "?", {{0, "BL00001", 849, account("INTE")}}, 849);
    EXPECT_EQ(NumberAssignment(db()).run(DocumentKind::DebitNote).message,
              QStringLiteral("Processing completed. 1 debit note assigned."));
    // Debit notes get their own prefix, and their entries are marked DN in the debtor's ledger.
    EXPECT_EQ(text("SELECT ref FROM dn"), "DN00001");
    EXPECT_EQ(integer("SELECT sum(amt) FROM arledger WHERE trantype='DN'"), 849);
}

TEST_F(AssignmentTest, WithoutADebtorsControlAccountTheControlEntryGoesTo999) {
    // The account has to be gone before the run. The debit is then posted to 999 instead of the
    // assignment being refused.
    db().execute(QStringLiteral("DELETE FROM account WHERE actype='DR'"));
    const qint64 debtor = addDebtor(client, "C3", "Tenant");
    addDocument("bill", debtor, "?", {{billItem("RENT"), "p", 100, account("RENT")}}, 100);
    NumberAssignment(db()).run(DocumentKind::Bill);
    EXPECT_EQ(integer("SELECT acrecno FROM acledger WHERE debit>0"), 999);
}

}  // namespace
