/*
 * Runs four client reports through the command line and checks the text of the PDF and CSV files
 * they write. The fixture seeds one client, one debtor and a few ledger rows, with amounts in
 * cents picked so that their figures can be recognised in the output. A case runs its report twice
 * with the same dates, once per output format, into the data directory, and then searches both
 * files for the expected words and figures.
 */
#include "tests/core/CliRun.h"
#include "tests/core/DataDirFixture.h"
#include "tests/ui/PdfText.h"

#include <QFile>

namespace {

class ClientReportsPdfTest : public DataDirFixture {
  protected:
    void SetUp() override {
        DataDirFixture::SetUp();
        // A fatal assertion in the base set-up merely returns from that function, so without this
        // check the inserts below would still run.
        if (HasFatalFailure())
            return;
        const qint64 client = addClient("OWNER");
        const qint64 debtor = addDebtor(client, "T1", "Tenant One");
        // With these two values report 1000220 is expected to cover Jul 2024 to Jun 2025.
        db().execute("UPDATE prefer SET fiscal1=7, curryear=2024");
        db().execute(
            "INSERT INTO cledger (clrecno, date, \"desc\", debit, credit, trantype) "
            "VALUES (:c, '2024-06-05', 'Collected', 123456, 0, 'CL')",
            {{":c", client}});
        // One bill falls before the reported month and one inside it, so report 1000210 shows
        // 300.00 brought forward, 500.00 billed and 800.00 outstanding.
        db().execute(
            "INSERT INTO arledger (arprecno, ref, date, amt, trantype, tranrecno) "
            "VALUES (:d, 'B1', '2024-05-02', 30000, 'BL', 0), "
            "(:d, 'B2', '2024-06-02', 50000, 'BL', 0)",
            {{":d", debtor}});
        // The BANK debit of 77700 cents gives the 777.00 of the June statement. The RENT credit is
        // dated July, so it falls in the first month of the income report as 2,500.00.
        db().execute(
            "INSERT INTO acledger (acrecno, clrecno, date, debit, credit, trantype) "
            "VALUES ((SELECT record FROM account WHERE code='BANK'), :c, '2024-06-09', "
            "77700, 0, 'RT'), ((SELECT record FROM account WHERE code='RENT'), :c, "
            "'2024-07-15', 0, 250000, 'BL')",
            {{":c", client}});
    }

    // The program date lies in the month after the one reported, as when an
    // office prints the month just closed.
    CliRun report(const QStringList& arguments) {
        return runCapturedIn(dataDir().path(),
                             QStringList{"--program-date", "15/07/2024", "report"} + arguments);
    }
};

TEST_F(ClientReportsPdfTest, EachOwnersReportPrintsItsTitleAndFiguresAndItsCsvHoldsThem) {
    struct Case {
        const char* code;
        QStringList dates;
        const char* title;
        QStringList pdfFigures;
        QStringList csvFigures;
    };
    // The PDF groups thousands with a comma and the CSV does not, so 123456 cents is looked for as
    // 1,234.56 in one and 1234.56 in the other.
    const std::vector<Case> cases = {
        {"1000205",
         {"--from", "01/06/2024", "--to", "30/06/2024"},
         "Client Ledger From 01/06/2024 To 30/06/2024",
         {"Collected", "1,234.56"},
         {"Collected", "1234.56"}},
        {"1000210",
         {"--date", "30/06/2024"},
         "SUMMARY OF BILLINGS, RECEIPTS, ADJUSTMENTS AND OUTSTANDING ACCOUNTS FOR THE MONTH OF "
         "JUNE 2024",
         {"*Arrears B/F", "300.00", "500.00", "800.00"},
         {"*Arrears B/F", "300.00", "500.00"}},
        {"1000215",
         {"--date", "30/06/2024"},
         "STATEMENT OF ACCOUNT FOR THE MONTH OF JUNE 2024",
         {"Receipts From Debtors", "Amount Retained", "777.00"},
         {"Receipts From Debtors", "Amount Retained", "777.00"}},
        {"1000220",
         {"--from", "01/07/2024"},
         "INCOME AND EXPENSES REPORT FOR THE YEAR ENDED JUNE 2025",
         {"Jul 2024", "Jun 2025", "RENT", "2,500.00"},
         {"RENT", "2500.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString pdf = dataDir().filePath(QString::fromLatin1(c.code) + ".pdf");
        const QString csv = dataDir().filePath(QString::fromLatin1(c.code) + ".csv");
        const CliRun printed = report(QStringList{c.code} + c.dates + QStringList{"--pdf", pdf});
        // A failed run ends the whole test here, because its output file could not be read below.
        ASSERT_EQ(printed.code, 0) << printed.err;
        const CliRun written = report(QStringList{c.code} + c.dates + QStringList{"--csv", csv});
        ASSERT_EQ(written.code, 0) << written.err;

        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << text.toStdString();
        for (const QString& figure : c.pdfFigures)
            EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << "\n"
                                               << text.toStdString();
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString rows = QString::fromUtf8(file.readAll());
        for (const QString& figure : c.csvFigures)
            EXPECT_TRUE(rows.contains(figure)) << figure.toStdString() << "\n"
                                               << rows.toStdString();
    }
}

}  // namespace
