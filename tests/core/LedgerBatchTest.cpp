/*
 * One test gathers the entries of 3000 bills and, at every thousandth, a client transaction in a
 * LedgerBatch, flushes it, commits, and then reads the three ledgers back by SQL. The flush has to
 * come before the commit so that the entries still held are written inside the same transaction.
 * Row counts, neighbouring rows and a sum show whether anything was lost, doubled or moved.
 */
#include "DataDirFixture.h"

#include "data/LedgerBatch.h"
#include "data/LedgerLayout.h"
#include "data/Transaction.h"

// Entries gathered by a run land in the ledgers as posting them one by one
// would leave them: in the order they came, also across the moves made while
// gathering, with empty texts as NULL and over-wide texts cut by the ledgers.
class LedgerBatchTest : public DataDirFixture {};

TEST_F(LedgerBatchTest, EntriesLandInTheLedgersInTheOrderTheyCame) {
    constexpr int kDocuments = 3000;  // more entries than one move takes
    const QDate date(2024, 3, 15);
    {
        Transaction tx(db());
        LedgerBatch batch(db());
        for (int i = 1; i <= kDocuments; ++i) {
            DocumentEntries d;
            const QString ref =
                i == 7 ? QStringLiteral("A-NUMBER-FAR-TOO-LONG") : QString::number(i);
            d.accounts.push_back({.acrecno = 4,
                                  .clrecno = 1,
                                  .ref = ref,
                                  .date = date,
                                  .credit = Money::fromCents(i),
                                  .trantype = QStringLiteral("BL"),
                                  .tranrecno = i});
            d.debtors.push_back({.arprecno = 1,
                                 .ref = ref,
                                 .date = date,
                                 .amount = Money::fromCents(i),
                                 .trantype = QStringLiteral("BL"),
                                 .tranrecno = i});
            batch.add(d);
            // This happens at 1000, 2000 and 3000. Each time adds one clients' ledger row and two
            // accounts ledger rows, own and control, hence 3000 + 2 * 3 rows expected there.
            if (i % 1000 == 0) {
                ClientTransactionEntries c;
                c.client = {.clrecno = 1,
                            .ref = QStringLiteral("CT"),
                            .date = date,
                            .debit = Money::fromCents(5),
                            .trantype = QStringLiteral("CL"),
                            .tranrecno = i};
                c.own = {.acrecno = 5,
                         .clrecno = 1,
                         .ref = QStringLiteral("CT"),
                         .date = date,
                         .debit = Money::fromCents(5),
                         .trantype = QStringLiteral("CL"),
                         .tranrecno = i};
                c.control = c.own;
                batch.add(c);
            }
        }
        batch.flush();
        tx.commit();
    }
    // The debtors' ledger receives bills only, so neighbouring rows must differ by exactly one. In
    // the accounts ledger the bill and the client transaction of number 1000 share that number, so
    // there only a fall is wrong.
    EXPECT_EQ(integer("SELECT count(*) FROM arledger"), kDocuments);
    EXPECT_EQ(integer("SELECT count(*) FROM acledger"), kDocuments + 2 * 3);
    EXPECT_EQ(integer("SELECT count(*) FROM cledger"), 3);
    // In order: each row's document number rises with its record.
    EXPECT_EQ(integer("SELECT count(*) FROM arledger a JOIN arledger b ON b.record=a.record+1 "
                      "WHERE b.tranrecno<>a.tranrecno+1"),
              0);
    EXPECT_EQ(integer("SELECT count(*) FROM acledger a JOIN acledger b ON b.record=a.record+1 "
                      "WHERE b.tranrecno<a.tranrecno"),
              0);
    // The reference has 21 characters and the ledger keeps the first 15.
    EXPECT_EQ(text("SELECT ref FROM arledger WHERE tranrecno=7"), "A-NUMBER-FAR-TO");
    EXPECT_EQ(integer("SELECT count(*) FROM acledger WHERE ref2 IS NOT NULL OR chqno IS NOT NULL "
                      "OR \"desc\" IS NOT NULL"),
              0);
    // Bill i is for i cents, so the sum is 3000 * 3001 / 2 = 4501500.
    EXPECT_EQ(integer("SELECT sum(amt) FROM arledger"), kDocuments * (kDocuments + 1) / 2);
}
