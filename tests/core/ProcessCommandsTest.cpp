/*
 * Runs the command-line program through a chain of periodic runs on one data directory and checks
 * the exit code of each and, where given, the end of its output. Two debtors with the same
 * standing item are seeded first, and each step then works on what the earlier ones left in the
 * store. Direct queries on the ledgers close the test.
 */
#include "ProcessFixture.h"
#include "cli/CliCommands.h"
#include "tests/core/CliRun.h"

#include <QDir>

namespace {

// A month of work from the command line: bills raised, numbered, a receipt,
// interest computed and numbered, and the ledgers verified.
class ProcessCommandsTest : public ProcessFixture {
  protected:
    void TearDown() override { QDir::setCurrent(previousDirectory_); }

    CliRun run(QStringList arguments) {
        return runCapturedIn(dataDir().path(), std::move(arguments));
    }

  private:
    // Read while the fixture is constructed, before any run, so that TearDown can put the
    // process's working directory back for later tests.
    QString previousDirectory_ = QDir::currentPath();
};

TEST_F(ProcessCommandsTest, AMonthOfWorkEndsWithBalancedLedgers) {
    setAccountingPeriod({2024, 1, 1}, {2024, 12, 31});
    const qint64 client = addClient("OWNER");
    for (const char* code : {"T1", "T2"}) {
        standingItem(addDebtor(client, QLatin1String(code), QLatin1String(code)), "RENT", 100000);
    }
    // A null lastLine means that just the exit code is checked: 2 for a bill run without --yes, 1
    // for a range that runs backwards. Order matters: the interest run covers T1 alone, so the
    // assign after it expects one note.
    const struct {
        QStringList arguments;
        int code;
        const char* lastLine;
    } steps[] = {
        {{"bill-run", "--date", "01/01/2024"}, 2, nullptr},
        {{"bill-run", "--date", "01/01/2024", "--yes"},
         0,
         "Processing completed. 2 bills added.\n"},
        {{"assign", "bills", "--yes"}, 0, "Processing completed. 2 bills assigned.\n"},
        {{"--program-date", "31/03/2024", "interest-run", "--from", "01/03/2024", "--to",
          "31/03/2024", "--debtors", "T1..T1", "--yes"},
         0,
         "Interest charges computed successfully. 1 interest debit note created.\n"},
        {{"interest-run", "--from", "31/03/2024", "--to", "01/03/2024", "--yes"}, 1, nullptr},
        {{"assign", "interest", "--yes"}, 0, "Processing completed. 1 debit note assigned.\n"},
        {{"verify", "--rebuild", "--yes"}, 0, "Rebuild and verification process completed\n"},
        {{"bring-forward", "--cutoff", "31/01/2024", "--single-total", "--reference", "B/F 'JAN'",
          "--yes"},
         0,
         "Process completed successfully\n"},
        {{"verify", "--yes"}, 0, "Verification process completed\n"},
    };
    for (const auto& s : steps) {
        const CliRun r = run(s.arguments);
        EXPECT_EQ(r.code, s.code) << s.arguments.join(' ').toStdString() << "\n" << r.err;
        if (s.lastLine) {
            EXPECT_TRUE(QString::fromStdString(r.out).endsWith(QLatin1String(s.lastLine)))
                << s.arguments.join(' ').toStdString() << "\n"
                << r.out;
        }
    }
    // The doubled quotes are SQL's spelling of B/F 'JAN', so the quotes in the reference must
    // reach the store unchanged.
    EXPECT_EQ(integer("SELECT count(*) FROM arledger WHERE ref='B/F ''JAN'''"), 2);
    EXPECT_EQ(integer("SELECT sum(debit)-sum(credit) FROM acledger"), 0);
    // This bill goes in without any ledger row, so verify must now answer 4 instead of 0.
    db().execute(QStringLiteral(
        "INSERT INTO bill (arprecno, ref, date, amt) VALUES (1, 'X', '2024-05-01', 1)"));
    EXPECT_EQ(run({"verify", "--yes"}).code, 4);
}

}  // namespace
