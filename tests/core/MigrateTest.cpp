/*
 * Runs the migrate command between a server, a directory's files and a second server, then
 * compares the copies with the office in db(). Moves chain through files_: "--from" fills that
 * directory, and "--to" sends on what it holds, so a test has to run them in that order. Refusals
 * are checked by exit code and message, and by what the target and directory hold afterwards.
 */
#include "data/PgDatabase.h"
#include "data/SqliteDatabase.h"
#include "data/StoreLocation.h"
#include "demo/DemoOffice.h"
#include "shell/Migration.h"
#include "tests/core/CliRun.h"
#include "tests/core/SmallDemo.h"
#include "tests/core/StartedDataDir.h"

#include <QDir>
#include <QFileInfo>

namespace {

// An office moved from its server to a directory's files and on to another
// server; each copy compared with the office it came from.
class MigrateTest : public StartedDataDir {
  protected:
    void SetUp() override {
        StartedDataDir::SetUp();
        // A fatal failure in the base SetUp ends that function but not this one; without the check
        // the demo office would be built on a fixture that never started.
        if (HasFatalFailure())
            return;
        buildDemoOffice(db(), smallDemo(11, 2, QDate(2024, 5, 1)));
        ASSERT_TRUE(files_.isValid());
    }
    void TearDown() override { QDir::setCurrent(previousDirectory_); }

    CliRun migrate(const QString& direction, const QString& url) {
        return runCapturedIn(files_.path(), {QStringLiteral("migrate"), direction, url});
    }

    QString server() { return session().state().server; }

    QTemporaryDir files_;

  private:
    // Taken when the fixture is constructed, before any command runs in files_, and restored in
    // TearDown, before files_ is destroyed.
    QString previousDirectory_ = QDir::currentPath();
};

TEST_F(MigrateTest, AnOfficeGoesToFilesAndToAnotherServerWithEveryRowAndBalance) {
    const CliRun down = migrate(QStringLiteral("--from"), server());
    ASSERT_EQ(down.code, 0) << down.out << down.err;
    EXPECT_TRUE(store_location::serverOf(files_.path()).isEmpty());
    {
        // The block closes this copy before the next migrate opens the same files.
        SqliteDatabase copy(Session::mainFile(files_.path()), Session::systemFile(files_.path()));
        EXPECT_EQ(migration::differences(db(), copy), QStringList());
    }

    const QString other = seeded_server::emptyDatabase();
    const CliRun up = migrate(QStringLiteral("--to"), other);
    ASSERT_EQ(up.code, 0) << up.out << up.err;
    EXPECT_EQ(store_location::serverOf(files_.path()), other);
    PgDatabase moved(other);
    EXPECT_EQ(migration::differences(db(), moved), QStringList());

    // Counters go on from where the office left them.
    const QVariant next = db().scalar(QStringLiteral("SELECT max(record) FROM arledger"));
    // No record number is given, so the server draws one itself. It must follow the highest copied
    // record, or new rows would collide with old ones.
    moved.execute(QStringLiteral("INSERT INTO arledger (arprecno, ref, amt) VALUES (1, 'X', 0)"));
    EXPECT_EQ(moved.lastInsertId(), next.toLongLong() + 1);
    // The extra row is one more than the office has, and it shows in the ledger comparison despite
    // its zero amount. The highest record serves as row count here, which holds while the ledger's
    // records run from 1 without gaps.
    const QStringList expected = {
        QStringLiteral("arledger has %1 rows in %2 and %3 in %4")
            .arg(next.toLongLong())
            .arg(db().location())
            .arg(next.toLongLong() + 1)
            .arg(moved.location()),
        QStringLiteral("the debtors' ledger differs in its totals or balances")};
    EXPECT_EQ(migration::differences(db(), moved), expected);
}

TEST_F(MigrateTest, ATargetHoldingAnOfficeIsRefusedAndKeptAsItWas) {
    const QString other = seeded_server::emptyDatabase();
    {
        PgDatabase target(other);
        // A prefer table with one row is enough for the target to count as holding an office.
        target.execute(QStringLiteral("CREATE TABLE prefer (record bigint)"));
        target.execute(QStringLiteral("INSERT INTO prefer VALUES (7)"));
    }
    ASSERT_EQ(migrate(QStringLiteral("--from"), server()).code, 0);
    const CliRun refused = migrate(QStringLiteral("--to"), other);
    EXPECT_EQ(refused.code, 1) << refused.out;
    EXPECT_NE(refused.err.find("holds an office already"), std::string::npos) << refused.err;
    PgDatabase target(other);
    EXPECT_EQ(target.scalar(QStringLiteral("SELECT count(*) FROM prefer")).toInt(), 1);
    // The refusal comes before any table is created, and the directory does not name the server
    // either.
    EXPECT_FALSE(target.tableExists(QStringLiteral("arledger")));
    EXPECT_TRUE(store_location::serverOf(files_.path()).isEmpty());

    // Nor does an office come down into a directory holding one.
    const CliRun again = migrate(QStringLiteral("--from"), server());
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("holds an office's files already"), std::string::npos) << again.err;
}

TEST_F(MigrateTest, APasswordInTheAddressIsNotWrittenIntoTheDirectory) {
    ASSERT_EQ(migrate(QStringLiteral("--from"), server()).code, 0);
    QString withPassword = seeded_server::emptyDatabase();
    withPassword.replace(QStringLiteral("postgresql://"),
                         QStringLiteral("postgresql://quill:secret@"));
    const CliRun refused = migrate(QStringLiteral("--to"), withPassword);
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("~/.pgpass"), std::string::npos) << refused.err;
    EXPECT_TRUE(store_location::serverOf(files_.path()).isEmpty());
}

}  // namespace
