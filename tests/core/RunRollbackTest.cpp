/*
 * Each run in the table starts on the same seeded store with a feedback callback that throws a
 * DbError from inside the run. The test takes a snapshot before the start, catches the error and
 * compares a second snapshot with the first. The callbacks are the one way the failure gets in, so
 * the runs themselves need no test hook. SetUp has to give the runs something to write, or an
 * unchanged store would prove nothing.
 */
#include "ProcessFixture.h"

#include "data/DbError.h"
#include "data/LedgerPosting.h"
#include "processes/BillingRun.h"
#include "processes/BringForward.h"
#include "processes/InterestRun.h"
#include "processes/LedgerCheck.h"
#include "processes/NumberAssignment.h"

#include <functional>
#include <stdexcept>

namespace {

// A run that fails after it has written part of its work leaves the store
// exactly as it found it, and says which run failed.
class RunRollbackTest : public ProcessFixture {
  protected:
    void SetUp() override {
        ProcessFixture::SetUp();
        const qint64 client = addClient("OWNER");
        for (int i = 1; i <= 4; ++i) {
            const qint64 debtor =
                addDebtor(client, QStringLiteral("R%1").arg(i), QStringLiteral("Tenant %1").arg(i));
            // The standing amounts differ by debtor, 10000 for R1 up to 40000 for R4, while the
            // posted bill is 5000 for each of them.
            standingItem(debtor, "RENT", 10000 * i);
            const qint64 bill = addDocument("bill", debtor, QStringLiteral("BL%1").arg(i),
                                            {{billItem("RENT"), "r", 5000, account("RENT")}});
            db().execute(QStringLiteral("UPDATE bill SET date='2023-01-01' WHERE record=:r"),
                         {{":r", bill}});
            postDocument(db(), DocumentKind::Bill, bill);
            // The receipt line names the bill by its number and carries the same 5000, so RT1 pays
            // BL1 in full.
            const qint64 rct =
                addDocument("rct", debtor, QStringLiteral("RT%1").arg(i),
                            {{0, QStringLiteral("BL%1").arg(i), 5000, account("BANK")}});
            db().execute(QStringLiteral("UPDATE rct SET date='2023-01-05' WHERE record=:r"),
                         {{":r", rct}});
            postDocument(db(), DocumentKind::Receipt, rct);
            // This second bill has "?" where the first has a number such as BL1, and it is not
            // posted here.
            addDocument("bill", debtor, "?", {{billItem("RENT"), "u", 100, account("RENT")}}, 100);
            // An unpaid opening balance, so that the interest run writes notes.
            ledgerRow(debtor, QStringLiteral("DROB"), QStringLiteral("OB%1").arg(i), QVariant(),
                      {2023, 1, 1}, 100000);
        }
    }

    // Fails when the progress reaches its end or a given status is shown,
    // always after the run has written something.
    static RunFeedback failing(const QString& atStatus = {}) {
        // The exception leaves through the run's own call of the callback. With no status given
        // the second callback does nothing; with one, whichever condition comes first ends the
        // run.
        return {[](int percent) {
                    if (percent >= 100)
                        throw DbError(QStringLiteral("injected failure"));
                },
                [atStatus](const QString& status) {
                    if (!atStatus.isEmpty() && status == atStatus)
                        throw DbError(QStringLiteral("injected failure"));
                }};
    }
};

TEST_F(RunRollbackTest, AFailedRunLeavesTheStoreAsItWas) {
    InterestRunOptions interest;
    interest.windowStart = QDate(2023, 3, 1);
    interest.windowEnd = QDate(2023, 3, 31);
    interest.programDate = interest.windowEnd;
    const QDate cutOff(2023, 12, 31);
    const struct {
        const char* run;
        std::function<void(Database&)> start;
    } runs[] = {
        {"Process Bills",
         [](Database& db) {
             BillingRun(db, failing()).run({2024, 3, 1}, true);
         }},
        {"Assign Bill Numbers",
         [](Database& db) { NumberAssignment(db, failing()).run(DocumentKind::Bill); }},
        {"Compute Interest Charges",
         [&](Database& db) { InterestRun(db, failing()).run(interest); }},
        {"Bring Forward Balances",
         [&](Database& db) {
             BringForward(db, failing()).run({cutOff, true, QStringLiteral("BF")});
         }},
        {"Bring Forward Balances",
         [&](Database& db) {
             // Stops at a named stage instead of at 100 percent, so the rollback is also tried
             // with later stages still to come.
             BringForward(db, failing(QStringLiteral("Bringing forward credit notes...")))
                 .run({cutOff, false, {}});
         }},
        {"Verify/Rebuild Ledgers",
         [](Database& db) {
             LedgerCheck(db, failing()).run({true, true});
         }},
    };
    for (const auto& r : runs) {
        // Taken anew for each run, because the cases share one store and each is judged against
        // its own starting point.
        const QStringList before = snapshot();
        try {
            r.start(db());
            // Does not end the loop body, so the snapshots are still compared when a run gets
            // through.
            ADD_FAILURE() << r.run << " did not fail";
        } catch (const DbError& e) {
            // Prefix and suffix together show that the run's name was put before the cause and the
            // cause kept, as in "Process Bills", some text, "injected failure".
            EXPECT_TRUE(e.message().startsWith(QLatin1String(r.run))) << e.what();
            EXPECT_TRUE(e.message().endsWith(QLatin1String("injected failure"))) << e.what();
        }
        EXPECT_EQ(snapshot(), before) << r.run;
    }
}

}  // namespace
