/*
 * Renders reports to PDF and reads them back with the command line tools pdftotext, pdfinfo and
 * pdffonts, so the checks see what a reader of the printed page would see. The template test fills
 * a PreparedReport by hand from sampleRows and controlRow and calls writeReportPdf directly. The
 * ReportPdfTest cases instead store clients, debtors, bills and ledger rows in a data directory,
 * run the report command on it and compare page counts and texts. Expected amounts follow from the
 * cents stored by each test, so changing a posted amount means working out the expected texts
 * again.
 */
#include "tests/core/CliRun.h"
#include "tests/core/DataDirFixture.h"
#include "tests/ui/PdfText.h"

#include "data/ModuleCodes.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplates.h"

#include <QRegularExpression>

namespace {

// The text of one page.
QString pdfPageText(const QString& file, int page) {
    // The same number as first and last page limits pdftotext to that page, and the final "-"
    // sends the text to standard output. Collapsing runs of white space lets a phrase match even
    // where the layout put line breaks or wide gaps between its words.
    const QString n = QString::number(page);
    return runTool(QStringLiteral("pdftotext"), {"-f", n, "-l", n, file, QStringLiteral("-")})
        .simplified();
}

// Takes the count from the "Pages:" line of pdfinfo. Without such a line the capture is empty and
// toInt gives 0, so a missing or unreadable file fails any comparison with a positive page count.
int pdfPages(const QString& file) {
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(runTool(QStringLiteral("pdfinfo"), {file})).captured(1).toInt();
}

// Every font the PDF uses is embedded: pdffonts prints "yes" in its emb column.
bool fontsEmbedded(const QString& file) {
    // The first two lines of pdffonts output are the column headings and a rule of dashes, so the
    // fonts start at index 2.
    const QStringList lines = runTool(QStringLiteral("pdffonts"), {file}).split(QLatin1Char('\n'));
    int fonts = 0;
    for (const QString& line : lines.mid(2)) {
        if (line.trimmed().isEmpty())
            continue;
        ++fonts;
        // Columns are counted from the end because a font type such as "CID TrueType" contains a
        // space itself. A row ends in emb, sub, uni and an object ID of two numbers, for example
        // "yes yes yes 12 0", which puts emb fifth from the end.
        const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cols.size() < 5 || cols.at(cols.size() - 5) != QLatin1String("yes"))
            return false;
    }
    // A PDF that lists no fonts at all fails too, so a page holding its text only as a picture
    // does not count as embedded.
    return fonts > 0;
}

// One row holding every field the pipelines offer, so that each template
// finds what it reads: amounts 1,234.50, text its sample.
ReportRows sampleRows() {
    // A value belongs to the field at the same position, so each push to fields needs its matching
    // push to row, in the same order.
    ReportRows rows;
    const QStringList money = {"amt",  "detamt", "debit", "credit", "bal",    "bf",    "bill",
                               "rct",  "cn",     "dn",    "os",     "monttl", "age1",  "age2",
                               "age3", "age4",   "age5",  "agettl", "area",   "amtttl"};
    QStringList text = {"ref",     "ref2",    "chqno",     "remarks", "desc",     "drcode",
                        "drname",  "add1",    "add2",      "add3",    "location", "floor",
                        "contact", "acpayno", "acpayname", "code",    "name",     "propname",
                        "clcode",  "clname",  "trantype",  "accode",  "acname",   "camt",
                        "grpcode", "fileref", "dradd1",    "dradd2",  "dradd3",   "drcontact",
                        "measure", "tel1",    "tel2"};
    std::vector<QVariant> row;
    for (const QString& f : money) {
        rows.fields.push_back({f, FieldType::Money});
        row.push_back(QVariant::fromValue(Money::fromCents(123450)));
    }
    // Adds the twelve monthly amounts mon1 to mon12.
    for (int m = 1; m <= 12; ++m) {
        rows.fields.push_back({QStringLiteral("mon%1").arg(m), FieldType::Money});
        row.push_back(QVariant::fromValue(Money::fromCents(123450)));
    }
    // The debtor's name differs from the other samples so that a test can tell that this very
    // field was printed; the circular case looks for it.
    for (const QString& f : text) {
        rows.fields.push_back({f, FieldType::Text});
        // The client statement's amounts are text made by its preparation.
        if (f == QLatin1String("camt"))
            row.push_back(QStringLiteral("1,234.50"));
        else
            row.push_back(f == QLatin1String("drname") ? QStringLiteral("Jordan Avery")
                                                       : QStringLiteral("Sample"));
    }
    // The only date field. The finished row is added after this, once it has a value for each of
    // the fields.
    rows.fields.push_back({QStringLiteral("date"), FieldType::Date});
    row.push_back(QDate(2024, 3, 15));
    rows.rows.push_back(row);
    return rows;
}

// The control pipeline's single row, which carries the report title in str1 and the heading name
// in coname. The values must stay in the order of the fields above them.
ReportRows controlRow() {
    ReportRows control;
    control.fields = {{"str1", FieldType::Text},
                      {"coname", FieldType::Text},
                      {"prgdate", FieldType::Date},
                      {"repdate", FieldType::Date},
                      {"bool1", FieldType::Boolean}};
    control.rows.push_back({QStringLiteral("Sample Report Title"),
                            QStringLiteral("HARBOUR LANE AGENCY"), QDate(2024, 6, 30),
                            QDate(2024, 6, 30), false});
    return control;
}

// Renders each listed template with the same sample data and expects its title and one field value
// as extractable text. The templates are fed directly, without a database, so a failure here
// points at the template or the renderer and not at the preparation of the data.
TEST(ReportTemplatePdf, EveryShippedTemplatePrintsItsTitleAndAFigureAsText) {
    struct Case {
        const char* templateName;
        qint64 code;
        const char* title;
        const char* figure;
    };
    // The client list and the circular are recognised by a text value, the others by the amount
    // 1,234.50. The last two cases share repBill.rtm and the same rows and differ only in the
    // code, so the heading BILL or OFFICIAL RECEIPT has to follow from the report definition found
    // by that code.
    const std::vector<Case> cases = {
        {"repClist.rtm", module::kPrintClientsList, "Sample Report Title", "Sample"},
        {"repClgr.rtm", module::kPrintClientsLedger, "Sample Report Title", "1,234.50"},
        {"repOs.rtm", module::kPrintOutstandingAccounts, "Sample Report Title", "1,234.50"},
        {"repClstm.rtm", module::kPrintClientsStatementOfAccounts, "Sample Report Title",
         "1,234.50"},
        {"repInexp.rtm", module::kPrintIncomeAndExpensesReport, "Sample Report Title", "1,234.50"},
        {"repDrlst.rtm", module::kPrintDebtorsList, "Sample Report Title", "1,234.50"},
        {"repDrlgr.rtm", module::kPrintDebtorsLedger, "Sample Report Title", "1,234.50"},
        {"repDrage.rtm", module::kPrintAgeingAnalysisReport, "Sample Report Title", "1,234.50"},
        {"repDrstm.rtm", module::kPrintDebtorStatementOfAccounts, "Sample Report Title",
         "1,234.50"},
        {"repRmd.rtm", module::kPrintReminderLettersCirculars, "REMINDER", "1,234.50"},
        {"repCirc.rtm", module::kPrintReminderLettersCirculars, "CIRCULAR", "Jordan Avery"},
        {"repBill.rtm", module::kPrintBills, "BILL", "1,234.50"},
        {"repBill.rtm", module::kPrintDebtorReceipts, "OFFICIAL RECEIPT", "1,234.50"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        PreparedReport report;
        report.definition = findReport(c.code);
        // The sample rows go in under the pipeline name that the definition asks for, so one set
        // of rows serves every case. The control row and an empty pDbprefer are added beside it
        // under fixed names.
        report.pipelines.emplace(report.definition->pipeline, sampleRows());
        report.pipelines.emplace(QStringLiteral("pDbrepctrl"), controlRow());
        report.pipelines.emplace(QStringLiteral("pDbprefer"), ReportRows{});
        // The file is named after the template, so the second repBill case writes over the first.
        // That works because each case reads its PDF back before the next one starts.
        const QString file = dir.filePath(QString::fromLatin1(c.templateName) + ".pdf");
        EXPECT_EQ(writeReportPdf(report_templates::shipped(QString::fromLatin1(c.templateName)),
                                 report, file),
                  1);
        const QString text = pdfText(file);
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.figure))) << text.toStdString();
        EXPECT_TRUE(fontsEmbedded(file));
    }
}

class ReportPdfTest : public DataDirFixture {
  protected:
    // Runs the report command on the fixture's data directory. The program date is fixed at
    // 30/06/2024 so that the results do not depend on the day the tests run; it goes before the
    // word "report", and the report's own arguments follow it.
    CliRun report(const QStringList& arguments) {
        return runCapturedIn(dataDir().path(),
                             QStringList{"--program-date", "30/06/2024", "report"} + arguments);
    }
    QString output(const QString& name) const { return dataDir().filePath(name); }
};

// Stores three bills for one debtor and expects two pages, because the bill whose number is still
// "?" is left out.
TEST_F(ReportPdfTest, DocumentsPrintOnePerPageAndNeverTheUnassigned) {
    // The lines of B0001 add up to its total: 120000 + 4550 = 124550 cents, printed as 1,245.50,
    // with the service line as 45.50.
    const qint64 debtor = addDebtor(addClient("OWNER"), "T1", "Tenant One");
    addDocument("bill", debtor, "B0001", {{0, "March rent", 120000, 1}, {0, "Service", 4550, 1}},
                124550);
    addDocument("bill", debtor, "B0002", {{0, "April rent", 120000, 1}}, 120000);
    addDocument("bill", debtor, "?", {{0, "Unassigned rent", 99900, 1}}, 99900);

    const CliRun run = report({"2000165", "--pdf", output("bills.pdf")});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(pdfPages(output("bills.pdf")), 2);
    const QString text = pdfText(output("bills.pdf"));
    for (const char* expected : {"BILL", "B0001", "B0002", "Tenant One", "March rent", "45.50",
                                 "1,245.50", "Page 1 of 2", "Page 2 of 2"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n"
                                                            << text.toStdString();
    // The word occurs only in the line text of the "?" bill, so finding it would mean that this
    // bill was printed.
    EXPECT_FALSE(text.contains(QLatin1String("Unassigned"))) << text.toStdString();
}

// Two clients with one debtor each fit on one page by default, and the option --separate-pages
// turns the same list into two.
TEST_F(ReportPdfTest, DebtorsListStartsAPageForEachClientOnlyWhenAsked) {
    addDebtor(addClient("OWNER"), "T1", "Tenant One");
    addDebtor(addClient("ZETA"), "Z1", "Zeta Tenant");

    ASSERT_EQ(report({"2000800", "--pdf", output("one.pdf")}).code, 0);
    EXPECT_EQ(pdfPages(output("one.pdf")), 1);
    const CliRun separate = report({"2000800", "--separate-pages", "--pdf", output("two.pdf")});
    ASSERT_EQ(separate.code, 0) << separate.err;
    EXPECT_EQ(pdfPages(output("two.pdf")), 2);
    const QString text = pdfText(output("two.pdf"));
    for (const char* expected :
         {"Debtors' List From Client Codes Beginning To End", "Zeta Tenant", "Page 2 of 2"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n"
                                                            << text.toStdString();
}

// Runs the ledger, ageing, statement and letter reports over one small set of postings. Tenant One
// owes 1,245.50 - 245.50 = 1,000.00 after the June receipt and Tenant Two owes 500.00, which makes
// 1,500.00 together at the end of June.
TEST_F(ReportPdfTest, TenantReportsPrintTheirTitlesFiguresAndOneLetterPerPage) {
    const qint64 owner = addClient("OWNER");
    const qint64 one = addDebtor(owner, "T1", "Tenant One");
    const qint64 two = addDebtor(owner, "T2", "Tenant Two");
    // Gives Tenant One letter type 2 and a date of 2 May 2024. Both show up in the checks of the
    // second reminder page at the end of the test.
    db().execute("UPDATE ardata SET lttrtype='2', softdate=:d WHERE record=:r",
                 {{":d", QDate(2024, 5, 2)}, {":r", one}});
    // Writes a ledger row straight into the table. Amounts are signed cents: bills are positive
    // and the receipt is negative, with ref2 naming the bill it pays.
    const auto post = [&](qint64 debtor, const char* type, const char* ref, const char* ref2,
                          const QDate& date, qint64 cents) {
        db().execute(
            "INSERT INTO arledger (arprecno, ref, ref2, date, amt, trantype) "
            "VALUES (:d, :ref, :ref2, :date, :amt, :type)",
            {{":d", debtor},
             {":ref", ref},
             {":ref2", ref2},
             {":date", date},
             {":amt", QVariant::fromValue(Money::fromCents(cents))},
             {":type", type}});
    };
    post(one, "BL", "B0001", "", QDate(2024, 4, 10), 124550);
    post(one, "RT", "R0001", "B0001", QDate(2024, 6, 5), -24550);
    post(two, "BL", "B0002", "", QDate(2024, 6, 20), 50000);

    struct Case {
        QStringList arguments;
        int pages;
        std::vector<const char*> texts;
    };
    // In the June ledger the April bill falls before the range and appears as the forward balance
    // of 1,245.50, followed by the receipt of -245.50. As at 31/05/2024 neither the receipt nor
    // B0002 exists yet, so B0001 is open in full and is 51 days old: 20 days left in April plus 31
    // in May.
    const std::vector<Case> cases = {
        {{"2000805", "--from", "01/06/2024", "--to", "30/06/2024"},
         1,
         {"Debtors' Ledger From 01/06/2024 To 30/06/2024", "*B/Forward", "1,245.50", "-245.50"}},
        {{"2000815", "--date", "30/06/2024"},
         1,
         {"Debtors' Ageing Analysis As At 30/06/2024", "B0001", "1,000.00", "1,500.00"}},
        // A date before the program date's month, as at the end of the previous one.
        {{"2000815", "--date", "31/05/2024"},
         1,
         {"Debtors' Ageing Analysis As At 31/05/2024", "1,245.50", "51"}},
        {{"2000825", "--date", "30/06/2024", "--separate-pages"},
         2,
         {"STATEMENT OF ACCOUNTS AS AT 30/06/2024", "Tenant One", "1,000.00", "Tenant Two"}},
        {{"2000810", "--date", "30/06/2024", "--circulars"}, 2, {"CIRCULAR", "Tenant One"}},
        {{"2000810", "--date", "30/06/2024", "--days", "0"}, 2, {"REMINDER", "1,000.00", "500.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The file is named after the report code, so cases with the same code replace each
        // other's PDF. The plain reminders must stay the last 2000810 case, because the page
        // checks after the loop read that file.
        const QString file = output(c.arguments.first() + ".pdf");
        const CliRun run = report(c.arguments + QStringList{"--pdf", file});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(pdfPages(file), c.pages);
        const QString text = pdfText(file);
        for (const char* expected : c.texts)
            EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n"
                                                                << text.toStdString();
    }
    // The reminder of letter type 1 comes first and is the polite one.
    const QString first = pdfPageText(output("2000810.pdf"), 1);
    const QString second = pdfPageText(output("2000810.pdf"), 2);
    // Tenant Two comes before Tenant One although its code sorts after T1, which shows that the
    // letter type decides the order of the pages.
    EXPECT_TRUE(first.contains(QLatin1String("Tenant Two"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QLatin1String("FINAL"))) << first.toStdString();
    EXPECT_TRUE(second.contains(QLatin1String("Tenant One"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QLatin1String("FINAL REMINDER"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QLatin1String("02/05/2024"))) << second.toStdString();
}

}  // namespace
