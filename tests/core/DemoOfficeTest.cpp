/*
 * Builds a small demo office in a started data directory and checks that its content follows from
 * the seed alone and that its ledgers agree. The digest of the demo's tables stands for the
 * office's whole content: the test compares it with that of a second office built in a separate
 * directory. Queries then check that billing, receipts and opening balances left rows behind. A
 * table of cases checks how the fiscal year is fitted to the months worked.
 */
#include "data/Database.h"
#include "demo/DemoOffice.h"
#include "processes/LedgerCheck.h"
#include "tests/core/SmallDemo.h"
#include "tests/core/StartedDataDir.h"
#include "tests/core/TableDigest.h"

namespace {

DemoOptions smallOffice(quint64 seed) {
    return smallDemo(seed, 2, QDate(2024, 5, 1));
}

// Every row of every table the demo fills, in record order.
QByteArray officeDigest(Database& db) {
    return tablesDigest(db, demoTables());
}

class DemoOfficeTest : public StartedDataDir {
  protected:
    // A second office in a data directory of its own.
    QByteArray otherOfficeDigest(quint64 seed) {
        // Declared before the started office, so it is destroyed after it: the directory goes only
        // once the session using it has gone.
        QTemporaryDir dir;
        EXPECT_EQ(seeded_data_dir::copyInto(dir.path()), QString());
        StartupOptions options;
        options.dataDirectory = dir.path();
        options.passwordHasher = hashPassword;
        StartupResult started = runStartup(options, StartupFeedback{});
        buildDemoOffice(started.session->db(), smallOffice(seed));
        return officeDigest(started.session->db());
    }

    qint64 count(const QString& sql) { return db().scalar(sql).toLongLong(); }
};

TEST_F(DemoOfficeTest, SameSeedGivesSameOfficeWithSoundLedgers) {
    // The office must be empty here, otherwise the digests below would also cover rows that the
    // demo did not write.
    ASSERT_TRUE(isEmptyOffice(db()));
    const DemoSummary summary = buildDemoOffice(db(), smallOffice(7));
    EXPECT_FALSE(isEmptyOffice(db()));

    EXPECT_EQ(officeDigest(db()), otherOfficeDigest(7));
    // A different seed must change the digest, which shows that the equality above is not that of
    // a digest blind to the content.
    EXPECT_NE(officeDigest(db()), otherOfficeDigest(8));

    // Both months were billed, numbered and paid, some of it late.
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT date) FROM bill")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bill WHERE ref='?'")), 0);
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM rct")), 0);
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM billdet l JOIN artobill s ON "
                                   "s.bitemrecno=l.bitemrecno WHERE s.xarea<>0")),
              0);
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM arledger WHERE trantype='DROB'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM cltran")), 6);
    EXPECT_EQ(summary.debtorsBalance.cents(),
              count(QStringLiteral("SELECT sum(amt) FROM arledger")));
    // Rules out that the balance and the ledger sum above agree only because both are zero.
    EXPECT_GT(summary.debtorsBalance.cents(), 0);

    const LedgerCheckResult check = LedgerCheck(db()).run({false, true});
    EXPECT_FALSE(check.errorsFound) << check.lines.join(QLatin1Char('\n')).toStdString();
    // The reports of a year find the year worked, not the seeded 2012.
    EXPECT_EQ(count(QStringLiteral("SELECT curryear FROM prefer")), 2024);
}

TEST(DemoFiscalYear, CoversTheWorkKeepingTheOfficesFirstMonthWhereItCan) {
    struct Case {
        int fiscal1;
        QDate firstMonth;
        int months;
        DemoFiscalYear expected;
    };
    // The first month stays where its twelve months hold the work: July 2023 to June 2024 covers
    // October to March. A January start would cut the same six months at the year's end, so the
    // year starts in October 2023. Thirty months from January 2022 fit no year, and the expected
    // one covers the last twelve, from July 2023.
    const std::vector<Case> cases = {
        {1, {2024, 5, 1}, 2, {1, 2024}},  {4, {2024, 4, 1}, 3, {4, 2024}},
        {7, {2023, 10, 1}, 6, {7, 2023}}, {1, {2023, 10, 1}, 6, {10, 2023}},
        {1, {2023, 7, 1}, 12, {7, 2023}}, {1, {2022, 1, 1}, 30, {7, 2023}},
    };
    for (const Case& c : cases) {
        const DemoFiscalYear year = demoFiscalYear(c.fiscal1, c.firstMonth, c.months);
        EXPECT_EQ(year.fiscal1, c.expected.fiscal1) << c.firstMonth.toString().toStdString();
        EXPECT_EQ(year.curryear, c.expected.curryear) << c.firstMonth.toString().toStdString();
    }
}

}  // namespace
