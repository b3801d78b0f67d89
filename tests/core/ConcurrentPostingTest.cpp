/*
 * Checks that receipt numbers given out automatically neither repeat nor leave gaps when several
 * quillctl processes post to one data directory during a billing run. The debtors and January's
 * bills are set up first, one step after another. The posting processes and February's run are
 * then started together, and the tables are counted only after all of them have ended. Numbering
 * February's bills and a verify run close the test.
 */
#include "tests/core/ProcessFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <memory>
#include <vector>

namespace {

// Workstations saving at once, each a quillctl process of its own on the same
// office: receipts numbered automatically while a billing run goes on.
class ConcurrentPostingTest : public ProcessFixture {
  protected:
    // Four processes with 200 receipts each make 800 receipts, so the numbers must run from
    // RT00001 to RT00800.
    static constexpr int kProcesses = 4;
    static constexpr int kReceiptsEach = 200;

    // Looks for quillctl beside the running test binary, whatever the working directory is. This
    // relies on /proc, so on Linux, and on both programs being built into the same directory.
    static QString quillctl() {
        return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
            .dir()
            .filePath(QStringLiteral("quillctl"));
    }

    // Writes a JSON list of receipts of 1.00, all for the debtor whose code ends in this process
    // number. A comma precedes each entry except the first, which keeps the list valid. The file
    // is closed when the function returns, so its content is complete before a process is told to
    // read it.
    QString receiptsFile(int process) {
        QString entries;
        for (int i = 0; i < kReceiptsEach; ++i) {
            entries += QStringLiteral(
                           "%1{\"kind\": \"receipt\", \"debtor\": \"T%2\", \"date\": "
                           "\"15/01/2024\", \"amount\": \"1.00\", \"apply\": \"auto\"}\n")
                           .arg(i == 0 ? QString() : QStringLiteral(","))
                           .arg(process);
        }
        const QString path = dataDir().filePath(QStringLiteral("receipts%1.json").arg(process));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[%1]").arg(entries).toUtf8());
        return path;
    }

    // Waits only until the process is running, which is what lets several overlap. The caller must
    // keep the pointer until the process has finished, because destroying a QProcess kills it.
    std::unique_ptr<QProcess> start(const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->start(quillctl(),
                       QStringList{QStringLiteral("--data"), dataDir().path(),
                                   QStringLiteral("--program-date"), QStringLiteral("31/01/2024")} +
                           arguments);
        EXPECT_TRUE(process->waitForStarted()) << quillctl().toStdString();
        return process;
    }

    // Waits for the process; its exit code, with what it wrote on failure.
    static int finish(QProcess& process, std::string& said) {
        EXPECT_TRUE(process.waitForFinished(120000));
        said = process.readAllStandardOutput().toStdString() +
               process.readAllStandardError().toStdString();
        return process.exitCode();
    }
};

TEST_F(ConcurrentPostingTest, ReceiptsFromFourProcessesGetEveryNumberOnceWhileBillsAreRaised) {
    setAccountingPeriod({2024, 1, 1}, {2024, 12, 31});
    const qint64 client = addClient(QStringLiteral("OWNER"));
    // Eight debtors are billed, T1 to T8, but only T1 to T4 receive receipts.
    for (int p = 1; p <= kProcesses + 4; ++p) {
        const QString code = QStringLiteral("T%1").arg(p);
        standingItem(addDebtor(client, code, code), QStringLiteral("RENT"), 100000);
    }
    std::string said;
    // January's bills, for the receipts to settle.
    for (const QStringList& step : {QStringList{"bill-run", "--date", "01/01/2024", "--yes"},
                                    QStringList{"assign", "bills", "--yes"}}) {
        auto process = start(step);
        // Without January's bills the receipts have nothing to settle, so a failure here ends the
        // test.
        ASSERT_EQ(finish(*process, said), 0) << said;
    }
    // All posting processes are started before any is waited for; waiting inside this loop would
    // run them one by one and test nothing concurrent.
    std::vector<std::unique_ptr<QProcess>> posting;
    for (int p = 1; p <= kProcesses; ++p)
        posting.push_back(start({QStringLiteral("post"), receiptsFile(p)}));
    auto billing = start({QStringLiteral("bill-run"), QStringLiteral("--date"),
                          QStringLiteral("01/02/2024"), QStringLiteral("--yes")});

    for (auto& process : posting) {
        EXPECT_EQ(finish(*process, said), 0) << said;
        EXPECT_EQ(QString::fromStdString(said).count(QStringLiteral(": saved receipt ")),
                  kReceiptsEach)
            << said;
    }
    EXPECT_EQ(finish(*billing, said), 0) << said;
    // One bill for January and one for February for each of the 8 debtors, 16 in all.
    EXPECT_EQ(integer("SELECT count(*) FROM bill"), 2 * (kProcesses + 4));

    const int total = kProcesses * kReceiptsEach;
    QSet<QString> numbers;
    Query q = db().query(QStringLiteral("SELECT ref FROM rct"));
    while (q.next())
        numbers.insert(q.text(0));
    QSet<QString> expected;
    for (int n = 1; n <= total; ++n)
        expected.insert(QStringLiteral("RT%1").arg(n, 5, 10, QLatin1Char('0')));
    // A set drops duplicates, so the number of rows is compared too: 800 rows holding exactly the
    // 800 expected numbers leave no room for a repeated or skipped one.
    EXPECT_EQ(integer("SELECT count(*) FROM rct"), total);
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(integer("SELECT count(*) FROM arledger WHERE trantype='RT'"), total);
    EXPECT_EQ(integer("SELECT sum(debit)-sum(credit) FROM acledger"), 0);

    // February's bills are numbered and the ledgers checked end to end.
    for (const QStringList& step :
         {QStringList{"assign", "bills", "--yes"}, QStringList{"verify", "--yes"}}) {
        auto process = start(step);
        EXPECT_EQ(finish(*process, said), 0) << said;
    }
}

}  // namespace
