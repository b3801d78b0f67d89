/*
 * Runs the report command as a user would and judges it by its exit code, its error text and the
 * file it leaves. The fixture supplies a data directory with a client and a debtor, the tests add
 * rows to it, and report() starts the command inside that directory. A successful CSV export is
 * parsed again by readCsv and compared with the stored values, while refused runs must leave no
 * output file. The exit codes keep the outcomes apart: 2 for arguments, 1 for no data and 3 for
 * missing access.
 */
#include "tests/core/CliRun.h"
#include "tests/core/DocumentFixture.h"

#include "data/SecuritySeal.h"
#include "security/PasswordHash.h"

#include <QDir>
#include <QFile>

namespace {

// A reader of CSV as spreadsheets write it, kept apart from the writer so
// that the two cannot share a mistake.
std::vector<QStringList> readCsv(const QString& text) {
    // Works as a two-state machine: inside quotes only a quote is special, outside them commas and
    // line ends split the text.
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote, and the second is
            // skipped so that it does not end the field. Thus "Lee, ""Pat"" & Co" reads as Lee,
            // "Pat" & Co.
            if (ch == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                // Commas and line breaks land here as plain text, which is how a remark of two
                // lines stays one field.
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            fields << field;
            field.clear();
        } else if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // The last field of a record has no comma after it, so it is added here. Only CR LF
            // ends a record; a lone line feed outside quotes would become part of a field.
            fields << field;
            field.clear();
            records.push_back(fields);
            fields.clear();
            ++i;
        } else {
            field += ch;
        }
    }
    // Anything left over means that the text did not end in CR LF, and that last record is missing
    // from the result.
    EXPECT_TRUE(field.isEmpty() && fields.isEmpty()) << "the last record has no line end";
    return records;
}

class ReportCliTest : public DocumentFixture {
  protected:
    // The command runs in the data directory, so a relative name such as x.csv ends up where
    // output("x.csv") looks for it.
    CliRun report(const QStringList& arguments) {
        return runCapturedIn(dataDir().path(),
                             QStringList{"--program-date", "30/06/2024", "report"} + arguments);
    }

    QString output(const QString& name) const { return dataDir().filePath(name); }

    QString readAll(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    }
};

TEST_F(ReportCliTest, DebtorsListCsvRoundTripsThroughACsvReader) {
    // Comma, quotes and, in the remarks, a line break are the characters that force a CSV writer
    // to quote a field.
    const qint64 tricky = addDebtor(client, "T2", "Lee, \"Pat\" & Co");
    db().execute("UPDATE ardata SET remarks=:r, area=:a, softdate=:d WHERE record=:id",
                 {{":r", QStringLiteral("pays late\nask for a cheque")},
                  {":a", QVariant::fromValue(Money::fromCents(123450))},
                  {":d", QDate(2024, 2, 9)},
                  {":id", tricky}});
    // This debtor belongs to a client outside OWNER..OWNER. Three records are therefore right: the
    // header, T1 and T2.
    addDebtor(addClient("OTHER"), "X1", "Out Of Range");

    const CliRun run = report({"2000800", "--clients", "OWNER..OWNER", "--csv", output("dr.csv")});
    ASSERT_EQ(run.code, 0) << run.err;

    const std::vector<QStringList> records = readCsv(readAll(output("dr.csv")));
    ASSERT_EQ(records.size(), 3u);
    const QStringList& header = records[0];
    EXPECT_EQ(header.first(), "record");
    EXPECT_EQ(header.mid(header.size() - 2), (QStringList{"clcode", "clname"}));
    const auto field = [&](int record, const char* name) {
        // An unknown column gives index -1, for which value() returns an empty string, so a
        // missing column fails the comparison instead of reading out of bounds.
        return records[size_t(record)].value(header.indexOf(QLatin1String(name)));
    };
    EXPECT_EQ(field(1, "code"), "T1");
    EXPECT_EQ(field(2, "code"), "T2");
    EXPECT_EQ(field(2, "name"), "Lee, \"Pat\" & Co");
    EXPECT_EQ(field(2, "remarks"), "pays late\nask for a cheque");
    // 123450 cents must come out as 1234.50, without a thousands separator, and the date below as
    // day, month and year.
    EXPECT_EQ(field(2, "area"), "1234.50");
    EXPECT_EQ(field(2, "softdate"), "09/02/2024");
    EXPECT_EQ(field(2, "clname"), "OWNER Estates");
}

TEST_F(ReportCliTest, RefusesWhatTheReportDoesNotTakeAndSaysWhenNothingIsFound) {
    struct Case {
        QStringList arguments;
        int code;
        std::string message;
    };
    // Most cases are refused for their arguments and end with 2. The last two are well formed but
    // match no row, so they end with 1.
    const std::vector<Case> cases = {
        {{"2000800", "--date", "01/06/2024", "--csv", "x.csv"},
         2,
         "report 2000800 takes no --date"},
        {{"1000200", "--debtors", "A..B", "--csv", "x.csv"}, 2, "takes no --debtors"},
        {{"2000165", "--clients", "A..B", "--csv", "x.csv"}, 2, "takes no --clients"},
        {{"1000200", "--refs", "A..B", "--csv", "x.csv"}, 2, "takes no --refs"},
        {{"2000165", "--separate-pages", "--csv", "x.csv"}, 2, "takes no --separate-pages"},
        {{"2000805", "--omit-negative", "no", "--csv", "x.csv"}, 2, "takes no --omit-negative"},
        {{"2000815", "--omit-negative", "maybe", "--csv", "x.csv"}, 2, "is yes or no"},
        {{"2000815", "--circulars", "--csv", "x.csv"}, 2, "takes no --circulars"},
        {{"2000825", "--days", "30", "--csv", "x.csv"}, 2, "takes no --days"},
        {{"2000810", "--due-day", "--days", "30", "--csv", "x.csv"}, 2, "not both"},
        {{"2000810", "--days", "1000", "--csv", "x.csv"}, 2, "from 0 to 999"},
        {{"1000200"}, 2, "one of --pdf FILE or --csv FILE"},
        {{"1000200", "--csv", "x.csv", "--pdf", "x.pdf"}, 2, "one of --pdf FILE or --csv FILE"},
        {{"4711", "--csv", "x.csv"}, 2, "report needs one report code"},
        {{"1000200", "--clients", "NOBODY..NOBODY", "--csv", "x.csv"},
         1,
         "No data available within criteria selected"},
        {{"2000165", "--refs", "B1..B9", "--csv", "x.csv"},
         1,
         "No data available within criteria selected"},
    };
    for (const Case& c : cases) {
        const CliRun run = report(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments.join(' ').toStdString() << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos)
            << c.arguments.join(' ').toStdString() << "\n"
            << run.err;
    }
    // All the cases name the same file or none, so one check at the end covers them, including
    // those that failed only after looking for data.
    EXPECT_FALSE(QFile::exists(output("x.csv")));
}

TEST_F(ReportCliTest, AsksForTheAccessOfTheReportsModule) {
    db().execute("INSERT INTO mnpsmain (name, password, access) VALUES ('clerk', :p, 3)",
                 {{":p", hashPassword("secret")}});
    // The user and the module level are written by plain SQL, so their seals must be made after
    // each change. The id is read before another insert can replace it.
    security_seal::sealUser(db(), db().lastInsertId());
    db().execute("UPDATE mnmodcod SET modaccess=2 WHERE module='2000800'");
    security_seal::sealAllModules(db());
    QFile password(output("pw.txt"));
    ASSERT_TRUE(password.open(QIODevice::WriteOnly));
    password.write("secret\n");
    // Closing writes out the buffered password, so the command finds it in the file.
    password.close();

    // report() is not used here because the login options have to stand before the command. The
    // clerk has access 3 and the module asks for 2, which is not enough.
    const CliRun run =
        runCapturedIn(dataDir().path(), {"--user", "clerk", "--password-file", output("pw.txt"),
                                         "report", "2000800", "--csv", output("dr.csv")});
    EXPECT_EQ(run.code, 3) << run.err;
    EXPECT_FALSE(QFile::exists(output("dr.csv")));
}

}  // namespace
