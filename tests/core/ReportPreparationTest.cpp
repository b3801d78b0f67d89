/*
 * Checks the stages before a report is drawn: choosing the rows, writing the control row in
 * repctrl and finding the template file. prepare() builds a request with a fixed program date and
 * returns the final rows, which column() turns into text for comparison. Refusals are caught by
 * refusal() and compared as text. The template tests need no rows; they work on files in the data
 * directory and on the shipped texts.
 */
#include "tests/core/DocumentFixture.h"

#include "data/ModuleCodes.h"
#include "data/Refusal.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportPreparation.h"
#include "reports/ReportTemplates.h"

#include <QDir>
#include <QFile>

namespace {

class ReportPreparationTest : public DocumentFixture {
  protected:
    PreparedReport prepare(qint64 code, const ReportCriteria& criteria = {}) {
        ReportRequest request{code, criteria, kProgramDate, QStringLiteral("Harbour Lane Agency")};
        // Criteria without an end date get the end of June 2024. The change is made in the
        // request's own copy, so the caller's criteria stay as they were.
        if (!request.criteria.to.isValid())
            request.criteria.to = QDate(2024, 6, 30);
        return prepareReport(db(), request);
    }

    // One column of the final rows, as text.
    static std::vector<std::string> column(const PreparedReport& report, const QString& field) {
        const ReportRows& rows = report.rows();
        const int c = rows.fieldIndex(field);
        // A missing field is reported here and then yields an empty string for each row, so the
        // index -1 is never used on a row.
        EXPECT_GE(c, 0) << field.toStdString();
        std::vector<std::string> values;
        for (const std::vector<QVariant>& row : rows.rows)
            values.push_back(c < 0 ? std::string() : row[size_t(c)].toString().toStdString());
        return values;
    }

    // Returns an empty string when nothing was refused, so a comparison with an expected message
    // fails in that case too. Exceptions other than Refusal pass through.
    static std::string refusal(const std::function<void()>& work) {
        try {
            work();
        } catch (const Refusal& refused) {
            return refused.message().toStdString();
        }
        return {};
    }
};

TEST_F(ReportPreparationTest, DocumentsPrintTheirLinesWithTheSettledBillForReceipts) {
    const qint64 acc = account("BANK");
    addDocument("bill", debtor, "B0001",
                {{0, "March rent", 120000, acc}, {0, "Service", 4550, acc}}, 124550);
    // This bill has "?" for its number and must not be printed. The results below list B0001
    // twice, once for each of its two lines, and never the unassigned rent.
    addDocument("bill", debtor, "?", {{0, "Unassigned rent", 99900, acc}}, 99900);
    // For receipts and credit notes the line text is the number of the bill they settle, so the
    // report must show B0001 as the description.
    addDocument("rct", debtor, "R0001", {{0, "B0001", 124550, acc}}, 124550);
    addDocument("cn", debtor, "C0001", {{0, "B0001", 1000, acc}}, 1000);

    const PreparedReport bills = prepare(module::kPrintBills);
    EXPECT_EQ(column(bills, "ref"), (std::vector<std::string>{"B0001", "B0001"}));
    EXPECT_EQ(column(bills, "desc"), (std::vector<std::string>{"March rent", "Service"}));
    EXPECT_EQ(column(bills, "drname"), (std::vector<std::string>{"Tenant One", "Tenant One"}));
    EXPECT_EQ(bills.rows().rows[1][size_t(bills.rows().fieldIndex("detamt"))].value<Money>(),
              Money::fromCents(4550));

    EXPECT_EQ(column(prepare(module::kPrintDebtorReceipts), "desc"),
              std::vector<std::string>{"B0001"});
    EXPECT_EQ(column(prepare(module::kPrintCreditNotes), "desc"),
              std::vector<std::string>{"B0001"});

    ReportCriteria onlyUnassigned;
    // A range from "?" to "?" leaves no row to print, and an empty result must be refused with the
    // standard message instead of giving an empty report.
    onlyUnassigned.clientFrom = onlyUnassigned.clientTo = QStringLiteral("?");
    EXPECT_EQ(refusal([&] { prepare(module::kPrintBills, onlyUnassigned); }),
              kNoReportData.toStdString());
}

TEST_F(ReportPreparationTest, InterestDebitNotesAreTheFlaggedDebitNotesOnly) {
    const qint64 plain = addDocument("dn", debtor, "D0001", {{0, "Repairs", 5000, 1}}, 5000);
    const qint64 interest = addDocument("dn", debtor, "D0002", {{0, "Interest", 700, 1}}, 700);
    // Only D0002 gets the flag. The general debit note report still prints both, so the flag
    // narrows the interest report without hiding the note elsewhere.
    db().execute("UPDATE dn SET \"int\"=1 WHERE record=:r", {{":r", interest}});
    ASSERT_NE(plain, interest);

    EXPECT_EQ(column(prepare(module::kPrintDebitNotesForInterestCharges), "ref"),
              std::vector<std::string>{"D0002"});
    EXPECT_EQ(column(prepare(module::kPrintDebitNotes), "ref"),
              (std::vector<std::string>{"D0001", "D0002"}));
}

TEST_F(ReportPreparationTest, ListsFollowTheirRangesAndWriteTheControlRow) {
    const qint64 second = addClient("ZETA");
    addDebtor(second, "A9", "Zeta Tenant");
    // T0 is created after T1 but must be listed before it. A9 comes last because the client code
    // is compared before the debtor code: OWNER stands before ZETA.
    addDebtor(client, "T0", "Tenant Zero");

    ReportCriteria all;
    all.separatePages = true;
    const PreparedReport debtors = prepare(module::kPrintDebtorsList, all);
    EXPECT_EQ(column(debtors, "code"), (std::vector<std::string>{"T0", "T1", "A9"}));
    EXPECT_EQ(column(debtors, "clcode"), (std::vector<std::string>{"OWNER", "OWNER", "ZETA"}));
    // Bounds left empty are worded as Beginning and End in the title.
    EXPECT_EQ(text("SELECT str1 FROM repctrl WHERE reportname='drlist'"),
              "Debtors' List From Client Codes Beginning To End And Debtor Code Beginning To End");
    // The request gives the name in mixed case; the control row has to hold it in capitals.
    EXPECT_EQ(text("SELECT coname FROM repctrl WHERE reportname='drlist'"), "HARBOUR LANE AGENCY");
    // The request for separate pages travels to the template through this column.
    EXPECT_EQ(integer("SELECT bool1 FROM repctrl WHERE reportname='drlist'"), 1);

    ReportCriteria zetaOnly;
    // Only the lower bound is set, so the range is open upwards. OWNER sorts before ZETA and drops
    // out.
    zetaOnly.clientFrom = QStringLiteral("ZETA");
    EXPECT_EQ(column(prepare(module::kPrintClientsList, zetaOnly), "code"),
              std::vector<std::string>{"ZETA"});
    EXPECT_EQ(text("SELECT str1 FROM repctrl WHERE reportname='clist'"),
              "Client List From Codes ZETA To End");
    // A second print rewrites the same row rather than adding one.
    prepare(module::kPrintClientsList, zetaOnly);
    EXPECT_EQ(integer("SELECT count(*) FROM repctrl WHERE reportname='clist'"), 1);
}

TEST_F(ReportPreparationTest, TemplatesAreFoundInTheDataDirectoryAndNeverOverwritten) {
    const QString dir = dataDir().path();
    const QString missing = report_templates::path(dir, QStringLiteral("repOs.rtm"));
    // Nothing is installed yet, so loading fails. The message shows the whole path in capitals,
    // not only the file name.
    EXPECT_EQ(refusal([&] { report_templates::load(dir, QStringLiteral("repOs.rtm")); }),
              ("Report file " + QDir::toNativeSeparators(dir).toUpper() + "/REPOS.RTM not found")
                  .toStdString());

    {
        // The block closes the file, so its text is on disk before the installer and the loader
        // look at it.
        QFile mine(report_templates::path(dir, QStringLiteral("repBill.rtm")));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("my own bill");
    }
    QStringList expected = shippedTemplateNames();
    expected.removeAll(QStringLiteral("repBill.rtm"));
    // The result names the templates that were written, in the order of the shipped list. The bill
    // template already exists, so it is not in the list and keeps its own text.
    EXPECT_EQ(report_templates::installMissing(dir), expected);
    EXPECT_EQ(report_templates::load(dir, QStringLiteral("repBill.rtm")), "my own bill");
    EXPECT_EQ(report_templates::load(dir, QStringLiteral("repOs.rtm")),
              report_templates::shipped(QStringLiteral("repOs.rtm")));
    // A second run finds all the files in place and writes none.
    EXPECT_EQ(report_templates::installMissing(dir), QStringList());
    EXPECT_TRUE(QFile::exists(missing));
}

TEST_F(ReportPreparationTest, ShippedTemplatesAreValidAndABrokenOneIsNamedByLine) {
    for (const QString& name : shippedTemplateNames()) {
        // The emptiness check comes first because an empty text could pass the syntax check with
        // nothing wrong in it.
        EXPECT_FALSE(report_templates::shipped(name).isEmpty()) << name.toStdString();
        EXPECT_EQ(report_templates::syntaxProblem(report_templates::shipped(name)), QString())
            << name.toStdString();
    }
    const QString problem =
        report_templates::syntaxProblem(QStringLiteral("<p>\n{{#groups}}\n{{name}}\n"));
    EXPECT_TRUE(problem.startsWith(QStringLiteral("line 2: "))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("groups"))) << problem.toStdString();
}

}  // namespace
