/*
 * Checks the bring-forward run, which clears ledger history up to a cut-off date, either by
 * folding it into one opening balance per debtor or by dropping settled documents. The tests post
 * bills, receipts and opening balances, run BringForward on the same database and read the tables
 * back with SQL. Two sums tie the tests together: a debtor's balance in arledger must not change,
 * and debits must equal credits in acledger. Amounts are whole cents.
 */
#include "ProcessFixture.h"

#include "data/LedgerPosting.h"
#include "data/OpeningBalancePosting.h"
#include "data/Transaction.h"
#include "processes/BringForward.h"
#include "processes/InterestRun.h"

namespace {

class BringForwardTest : public ProcessFixture {
  protected:
    void SetUp() override {
        ProcessFixture::SetUp();
        client = addClient("OWNER");
    }

    // The bill has a single RENT line for the full amount, so line total and document total agree.
    // Returns the bill's record number, which the tests use to look for it after the run.
    qint64 postedBill(qint64 debtor, const QString& ref, QDate date, qint64 cents) {
        const qint64 r = addDocument("bill", debtor, ref,
                                     {{billItem("RENT"), "rent", cents, account("RENT")}}, cents);
        return post(DocumentKind::Bill, r, date);
    }

    // A receipt with one line per settled bill: (bill number, cents).
    qint64 postedReceipt(qint64 debtor, const QString& ref, QDate date,
                         const std::vector<std::pair<QString, qint64>>& settles) {
        // A line names its bill by number, as text, so a receipt may also name a bill that was not
        // posted.
        std::vector<Line> lines;
        for (const auto& [bill, cents] : settles)
            lines.push_back({0, bill, cents, account("BANK")});
        return post(DocumentKind::Receipt, addDocument("rct", debtor, ref, lines), date);
    }

    // The date must be in the document header before postDocument runs, because that call is given
    // just the kind and the record number.
    qint64 post(DocumentKind kind, qint64 record, QDate date) {
        db().execute(QStringLiteral("UPDATE %1 SET date=:date WHERE record=:r")
                         .arg(QLatin1String(documentTables(kind).header)),
                     {{":date", date}, {":r", record}});
        postDocument(db(), kind, record);
        return record;
    }

    // The sum over no rows is NULL in SQL; coalesce turns it into 0 for a debtor without entries.
    qint64 balance(qint64 debtor) {
        return integer("SELECT coalesce(sum(amt),0) FROM arledger WHERE arprecno=:d",
                       {{":d", debtor}});
    }

    // Double entry keeps this at 0; a run that removed one side of a pair would leave the amount
    // of the other side here.
    qint64 accountsDifference() { return integer("SELECT sum(debit)-sum(credit) FROM acledger"); }

    qint64 client = 0;
    const QDate cutOff{2023, 12, 31};
};

// In single-total mode each debtor's entries up to the cut-off become one DROB entry dated the day
// after it. S1 owes 20000 - 5000 = 15000, S2 is 2000 in credit, and S3 comes to 1000 - 1000 = 0
// and so gets no entry.
TEST_F(BringForwardTest, SingleTotalReplacesHistoryByOneOpeningBalancePerDebtor) {
    const qint64 owes = addDebtor(client, "S1", "Owes");
    const qint64 inCredit = addDebtor(client, "S2", "In credit");
    const qint64 square = addDebtor(client, "S3", "Square");
    postedBill(owes, "BL1", {2023, 6, 1}, 20000);
    postedReceipt(owes, "RT1", {2023, 7, 1}, {{"BL1", 5000}});
    const qint64 later = postedBill(owes, "BL2", {2024, 1, 5}, 7000);
    // BL9 does not exist, so the receipt has nothing to set against it and leaves the debtor in
    // credit.
    postedReceipt(inCredit, "RT2", {2023, 8, 1}, {{"BL9", 2000}});
    postedBill(square, "BL3", {2023, 3, 1}, 1000);
    postedReceipt(square, "RT3", {2023, 3, 2}, {{"BL3", 1000}});
    // An opening balance after the cut-off stays in both ledgers.
    postDebtorOpeningBalances(db(), {{square, "OB", {2024, 2, 1}, Money::fromCents(300)}},
                              {2024, 2, 1});
    const qint64 before[] = {balance(owes), balance(inCredit), balance(square)};

    // The apostrophe in the reference checks that it reaches both ledgers as plain text and does
    // not end an SQL string early.
    BringForwardOptions o{cutOff, true, QStringLiteral("O'Neil B/F")};
    EXPECT_EQ(BringForward(db()).run(o).message, QStringLiteral("Process completed successfully"));

    // A debt is debited to DR and credited to OBCTRL; a credit balance goes the other way round,
    // with the amount positive in both cases. S2's -2000 is therefore a credit of 2000 on DR and a
    // debit of 2000 on OBCTRL.
    const struct {
        qint64 debtor;
        qint64 cents;
        qint64 controlDebit, controlCredit;
    } expected[] = {{owes, 15000, 15000, 0}, {inCredit, -2000, 0, 2000}};
    for (const auto& e : expected) {
        const SqlParams p{{":d", e.debtor}};
        EXPECT_EQ(text("SELECT ref || '|' || date || '|' || amt FROM arledger WHERE arprecno=:d "
                       "AND trantype='DROB'",
                       p),
                  QStringLiteral("O'Neil B/F|2024-01-01|%1").arg(e.cents).toStdString());
        // The pair is found by client and by the debtor's name in the description. The second
        // entry has the sides of the first swapped: for S1 the text is DR:15000:0 and then
        // OBCTRL:0:15000, with account record numbers in place of the codes.
        EXPECT_EQ(
            joined(db(),
                   "SELECT acrecno || ':' || debit || ':' || credit FROM acledger WHERE "
                   "trantype='DROB' AND clrecno=:c AND \"desc\"=(SELECT name FROM ardata WHERE "
                   "record=:d) ORDER BY record",
                   {{":c", client}, {":d", e.debtor}}, QStringLiteral(" "))
                .toStdString(),
            QStringLiteral("%1:%2:%3 %4:%3:%2")
                .arg(account("DR"))
                .arg(e.controlDebit)
                .arg(e.controlCredit)
                .arg(account("OBCTRL"))
                .toStdString());
    }
    EXPECT_EQ(integer("SELECT count(*) FROM arledger WHERE arprecno=:d AND date<='2023-12-31'",
                      {{":d", square}}),
              0);
    // S3 still has a DROB entry, the opening balance of 1 February, so the query has to ask for
    // the run's own reference. The doubled quote stands for one apostrophe.
    EXPECT_EQ(integer("SELECT count(*) FROM arledger WHERE arprecno=:d AND trantype='DROB' AND "
                      "ref='O''Neil B/F'",
                      {{":d", square}}),
              0);
    // These two are the control pair of S3's later opening balance; the brought-forward pairs are
    // dated 1 January and fall outside the condition.
    EXPECT_EQ(integer("SELECT count(*) FROM acledger WHERE trantype='DROB' AND date>'2024-01-01'"),
              2);
    // BL2, dated after the cut-off, is the one document left.
    EXPECT_EQ(integer("SELECT count(*) FROM bill") + integer("SELECT count(*) FROM rct"), 1);
    EXPECT_EQ(integer("SELECT count(*) FROM acledger WHERE trantype='BL' AND tranrecno=:r",
                      {{":r", later}}),
              2);
    EXPECT_EQ(balance(owes), before[0]);
    EXPECT_EQ(balance(inCredit), before[1]);
    EXPECT_EQ(balance(square), before[2]);
    EXPECT_EQ(accountsDifference(), 0);
}

// Without the single total, a settled bill goes only together with the receipts that paid it, and
// only if none of them is late or also pays something still open. BL1 is covered by 6000 + 4000
// before the cut-off and goes with both receipts. BL2 was paid after the cut-off, so bill and
// receipt stay.
TEST_F(BringForwardTest, SettledItemsGoOnlyWithEveryDocumentThatTouchesThem) {
    const qint64 d = addDebtor(client, "T1", "Tenant");
    const qint64 paid = postedBill(d, "BL1", {2023, 1, 1}, 10000);
    const qint64 r60 = postedReceipt(d, "RT1", {2023, 1, 5}, {{"BL1", 6000}});
    const qint64 r40 = postedReceipt(d, "RT2", {2023, 1, 9}, {{"BL1", 4000}});
    const qint64 paidLate = postedBill(d, "BL2", {2023, 2, 1}, 5000);
    const qint64 lateReceipt = postedReceipt(d, "RT3", {2024, 1, 3}, {{"BL2", 5000}});
    // RT4 settles BL3 and pays part of BL4, which stays open: BL3 must stay with it.
    const qint64 settledWithOpen = postedBill(d, "BL3", {2023, 3, 1}, 3000);
    const qint64 open = postedBill(d, "BL4", {2023, 3, 1}, 8000);
    const qint64 mixed = postedReceipt(d, "RT4", {2023, 3, 9}, {{"BL3", 3000}, {"BL4", 1000}});
    const qint64 before = balance(d);

    const BringForwardResult result = BringForward(db()).run({cutOff, false, {}});
    EXPECT_EQ(result.billsRemoved, 1);
    EXPECT_EQ(result.receiptsRemoved, 2);
    const struct {
        const char* table;
        qint64 record;
        bool kept;
    } documents[] = {{"bill", paid, false},      {"rct", r60, false},
                     {"rct", r40, false},        {"bill", paidLate, true},
                     {"rct", lateReceipt, true}, {"bill", settledWithOpen, true},
                     {"bill", open, true},       {"rct", mixed, true}};
    for (const auto& doc : documents) {
        const SqlParams p{{":r", doc.record}};
        const QString table = QLatin1String(doc.table);
        // Header and detail lines are added up, so a removed document must have lost both to reach
        // 0. The same holds for the two ledgers below.
        const qint64 rows =
            integer(QStringLiteral("SELECT count(*) FROM %1 WHERE record=:r").arg(table), p) +
            integer(QStringLiteral("SELECT count(*) FROM %1det WHERE tranrecno=:r").arg(table), p);
        // The ledgers know a document by type and record number together, since a bill and a
        // receipt can have the same number.
        const QString type =
            table == QLatin1String("bill") ? QStringLiteral("BL") : QStringLiteral("RT");
        const qint64 ledger =
            integer("SELECT count(*) FROM arledger WHERE trantype=:t AND tranrecno=:r",
                    {{":t", type}, {":r", doc.record}}) +
            integer("SELECT count(*) FROM acledger WHERE trantype=:t AND tranrecno=:r",
                    {{":t", type}, {":r", doc.record}});
        EXPECT_EQ(rows > 0, doc.kept) << doc.table << " " << doc.record;
        EXPECT_EQ(ledger > 0, doc.kept) << doc.table << " " << doc.record;
    }
    // The removed entries cancel out, 10000 - 6000 - 4000 = 0, so the debtor still owes 7000.
    EXPECT_EQ(balance(d), before);
    EXPECT_EQ(accountsDifference(), 0);
}

// Whatever the dates of the opening balances and of their contra entry, the
// control entries folded into the totals go and the contra matches the rest.
TEST_F(BringForwardTest, SingleTotalKeepsTheAccountsLedgerBalanced) {
    const QDate january{2023, 1, 1}, march{2023, 3, 15}, end{2023, 1, 31};
    // The cut-off is 31 January. With the opening balance in March and the contra in January, the
    // opening entry stays, so its contra of 80000 must stay too and is moved to 1 February. If the
    // opening balance itself is folded in, no contra is left, whatever its date. With both in
    // March nothing is touched.
    const struct {
        QDate opening;
        QDate contra;
        const char* contraLeft;  // date:debit:credit of the contra entries left
    } cases[] = {
        {march, january, "2023-02-01:0:80000"},
        {january, march, ""},
        {january, january, ""},
        {march, march, "2023-03-15:0:80000"},
    };
    const qint64 d = addDebtor(client, "T1", "Tenant");
    const qint64 other = addDebtor(client, "T2", "Other");
    for (const auto& c : cases) {
        // The transaction is not committed, so the postings of one case are gone before the next.
        // Otherwise the second case would find 160000 for the debtor instead of 80000.
        Transaction undo(db());
        postDebtorOpeningBalances(db(), {{d, "OB", c.opening, Money::fromCents(80000)}}, c.contra);
        // Gives each case something to fold in, also where the opening balance lies after the
        // cut-off.
        postedBill(other, "BL1", {2023, 1, 10}, 5000);
        BringForward(db()).run({end, true, {}});
        const std::string when = c.opening.toString(Qt::ISODate).toStdString() + " / " +
                                 c.contra.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(accountsDifference(), 0) << when;
        EXPECT_EQ(joined(db(),
                         "SELECT date || ':' || debit || ':' || credit FROM acledger "
                         "WHERE ref='OBCONTRA' ORDER BY record")
                      .toStdString(),
                  c.contraLeft)
            << when;
        EXPECT_EQ(balance(d), 80000) << when;
        EXPECT_EQ(balance(other), 5000) << when;
    }
}

// A receipt after the cut-off for a bill folded into the brought-forward
// total pays that total: a debtor who owes nothing is charged nothing.
TEST_F(BringForwardTest, InterestCountsReceiptsAgainstTheBroughtForwardTotal) {
    const qint64 d = addDebtor(client, "T1", "Tenant");
    setDebtor(d, QStringLiteral("usetnint=1, daysb4int=14, intpyear=1000, minint4dn=100, "
                                "gracedays=7, whenint=24"));
    // The bill is folded into the total at 31 January, while the two receipts, 60000 + 40000, come
    // in February and stay. They then name a bill that is gone and have to count against the total
    // instead.
    postedBill(d, "BL1", {2023, 1, 10}, 100000);
    postedReceipt(d, "RT1", {2023, 2, 10}, {{"BL1", 60000}});
    postedReceipt(d, "RT2", {2023, 2, 11}, {{"BL1", 40000}});
    BringForward(db()).run({{2023, 1, 31}, true, {}});
    // The rest of the test means something only if the bill is gone, so a failure here stops it.
    ASSERT_EQ(integer("SELECT count(*) FROM bill"), 0);
    EXPECT_EQ(balance(d), 0);
    InterestRunOptions o;
    // The window opens after the second receipt of 11 February, when the total has been paid in
    // full.
    o.windowStart = {2023, 3, 1};
    o.windowEnd = {2023, 3, 31};
    o.programDate = {2023, 3, 31};
    EXPECT_EQ(InterestRun(db()).run(o).debitNotesCreated, 0);
    EXPECT_EQ(integer("SELECT count(*) FROM dndet"), 0);
}

}  // namespace
