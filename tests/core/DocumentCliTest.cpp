/*
 * Runs the command line in process against a data directory holding one client and one debtor,
 * then compares what it prints with what the database holds. Each test writes a JSON file into
 * that directory, passes it to post or import as a signed-in user, and reads the rows back through
 * the fixture's own connection. Refusals are checked on both sides: the message must appear and
 * the refused entry must leave no row. Several tests also require that debits and credits of the
 * accounts ledger still cancel out.
 */
#include "tests/core/CliRun.h"
#include "tests/core/DocumentFixture.h"

#include "cli/CliCommands.h"
#include "data/SecuritySeal.h"
#include "security/PasswordHash.h"

#include <QDir>
#include <QFile>

namespace {

// Adds a user who can sign in, a way to write input files and a captured run of the command line
// to the document fixture.
class DocumentCliTest : public DocumentFixture {
  protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the insert below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        db().execute("INSERT INTO mnpsmain (name, password, access) VALUES ('boss', :p, 0)",
                     {{":p", hashPassword("chief")}});
        // The seal is written once the row is stored, and lastInsertId has to be read before
        // another insert replaces it.
        security_seal::sealUser(db(), db().lastInsertId());
    }

    // The working directory belongs to the whole process, so a change made during a run would
    // otherwise carry over into the tests that follow.
    void TearDown() override { QDir::setCurrent(previousDirectory_); }

    // Truncates, so a test can write the same name again for its next step. The file is closed
    // when the function returns, which puts the content on disk before a command reads it.
    QString write(const QString& name, const QByteArray& content) {
        const QString path = dataDir().filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    CliRun run(const QStringList& command, const QString& user = "boss",
               const QByteArray& password = "chief") {
        // The sign-in options come before the command and its arguments. The password file is
        // written anew for each run, so runs as different users can follow each other in one test.
        // The program date lies inside the 2024 range the fixture allows.
        const QStringList arguments =
            QStringList{"--data",          dataDir().path(),
                        "--user",          user,
                        "--password-file", write("pw.txt", password + "\n"),
                        "--program-date",  "30/06/2024"} +
            command;
        return runCaptured(arguments);
    }

  private:
    // Read when the fixture object is constructed, before SetUp or a command has had a chance to
    // change it.
    QString previousDirectory_ = QDir::currentPath();
};

TEST_F(DocumentCliTest, PostSavesEachEntryAndWritesNothingOfARefusedOne) {
    // Good and bad entries are mixed on purpose: the third names an unknown debtor and the fourth
    // posts to a control account, while the entries after them must still be saved.
    const QString file = write("entries.json", R"([
  {"kind": "bill", "debtor": "T1", "date": "01/03/2024", "number": "", "reference": "MAR",
   "lines": [{"item": "RENT", "description": "Rent", "amount": "1,250.00", "account": "RENT"}]},
  {"kind": "receipt", "debtor": "T1", "date": "05/03/2024", "amount": "1,000.00", "apply": "auto"},
  {"kind": "receipt", "debtor": "NOPE", "date": "05/03/2024", "amount": "10.00", "apply": "auto"},
  {"kind": "creditnote", "debtor": "T1", "date": "06/03/2024", "amount": "50.00",
   "lines": [{"bill": "BL00001", "amount": "50.00", "account": "DR"}]},
  {"kind": "cltran", "client": "OWNER", "date": "07/03/2024", "reference": "C1",
   "description": "Paid out", "account": "BANK", "debit": "80.00"},
  {"kind": "opening-date", "date": "01/01/2024"},
  {"kind": "opening-debtor", "code": "T1", "reference": "OB", "date": "31/12/2023", "amount": "-20.00"}
])");
    const CliRun posted = run({"post", file});
    // One refused entry is enough for exit code 1, even though the others were saved.
    EXPECT_EQ(posted.code, 1) << posted.err;
    EXPECT_NE(posted.out.find("entry 1: saved bill BL00001"), std::string::npos) << posted.out;
    EXPECT_NE(posted.out.find("entry 2: saved receipt RT00001"), std::string::npos) << posted.out;
    EXPECT_NE(posted.out.find("entry 3: refused receipt: debtor: Code is not valid"),
              std::string::npos)
        << posted.out;
    EXPECT_NE(posted.out.find("entry 4: refused creditnote: account: Account code cannot be of "
                              "control types"),
              std::string::npos)
        << posted.out;
    EXPECT_NE(posted.out.find("entry 5: saved cltran"), std::string::npos) << posted.out;
    EXPECT_NE(posted.out.find("saved: opening-debtor balances 1"), std::string::npos) << posted.out;

    EXPECT_EQ(count("rct"), 1);
    EXPECT_EQ(count("cn"), 0);
    // Only the saved receipt took a number, so the next one is 2; the refused receipt did not use
    // one up.
    EXPECT_EQ(integer("SELECT rctnextno FROM prefer"), 2);
    // The receipt names no bill in the file. Its "auto" setting has to find the open bill and
    // record that bill's number in ref2.
    EXPECT_EQ(text("SELECT ref2 FROM arledger WHERE trantype='RT'"), "BL00001");
    EXPECT_EQ(accountsImbalance(), 0);

    const CliRun balance = run({"balance"});
    EXPECT_EQ(balance.code, 0) << balance.err;
    // 1,250.00 billed less 1,000.00 received less the opening 20.00 leaves 230.00.
    EXPECT_NE(balance.out.find("debtor\tT1\tTenant One\t230.00"), std::string::npos) << balance.out;
    EXPECT_NE(balance.out.find("client\tOWNER\tOWNER Estates\t-80.00"), std::string::npos)
        << balance.out;
    // Each saved entry adds the same amount to both sides: bill 1,250.00, receipt 1,000.00, client
    // payment 80.00 and opening balance 20.00 make 2,350.00.
    EXPECT_NE(balance.out.find("accounts\tdebit 2,350.00\tcredit 2,350.00"), std::string::npos)
        << balance.out;
}

TEST_F(DocumentCliTest, OpeningBalancesMergeByCodeAndAskTheAccessOfWhatTheyChange) {
    addDebtor(client, "T2", "Tenant Two");
    addDebtor(client, "T3", "Tenant Three");
    addDebtor(client, "T4", "Tenant Four");
    // The clerk has access 5 where the boss has 0, so the two can be told apart by the modules
    // restricted below.
    db().execute("INSERT INTO mnpsmain (name, password, access) VALUES ('clerk', :p, 5)",
                 {{":p", hashPassword("desk")}});
    security_seal::sealUser(db(), db().lastInsertId());
    // Only the change and delete modules are restricted. Adding is left as it was, which lets the
    // clerk add T3 but not alter T2. The modules are sealed again after the update, because the
    // seals have to be made from the new values.
    db().execute("UPDATE mnmodcod SET modaccess=0 WHERE module IN ('2000060', '2000070')");
    security_seal::sealAllModules(db());
    const auto opening = [](const char* code, const char* amount) {
        return QStringLiteral(R"({"kind": "opening-debtor", "code": "%1", "reference": "OB",
                                  "date": "31/12/2023", "amount": "%2"})")
            .arg(QLatin1String(code), QLatin1String(amount));
    };
    // Names no debtor: it switches the whole file from merging by code to replacing the stored
    // list.
    const QString replace = QStringLiteral(R"({"kind": "opening-debtor", "replace": true})");
    // The steps share one database and run in order, so the balances expected after one step are
    // the starting point of the next. A refused step repeats the balances of the step before it.
    // In the last step T1, T2 and T3 are stored and the file lists only T2, which gives one
    // changed and two removed.
    const struct {
        const char* name;
        const char* user;
        QStringList entries;
        const char* said;
        const char* balances;  // code:amount of every stored opening balance, by code
    } steps[] = {
        {"a new list",
         "boss",
         {opening("T1", "-20.00"), opening("T2", "30.00")},
         "saved: opening-debtor balances 2, changed 0, removed 0",
         "T1:-2000 T2:3000"},
        {"one code changes, the other keeps its balance",
         "boss",
         {opening("T1", "-50.00")},
         "saved: opening-debtor balances 1, changed 1, removed 0",
         "T1:-5000 T2:3000"},
        {"adding a code needs only the add access",
         "clerk",
         {opening("T3", "7.00")},
         "saved: opening-debtor balances 1, changed 0, removed 0",
         "T1:-5000 T2:3000 T3:700"},
        {"changing a stored code needs the change access",
         "clerk",
         {opening("T2", "1.00")},
         "refused: opening-debtor balances: access refused (module 2000060)",
         "T1:-5000 T2:3000 T3:700"},
        {"replacing the list needs the delete access",
         "clerk",
         {replace, opening("T4", "7.00")},
         "refused: opening-debtor balances: access refused (module 2000070)",
         "T1:-5000 T2:3000 T3:700"},
        {"a refused row stops a replacement",
         "boss",
         {replace, opening("NOPE", "1.00")},
         "refused: opening-debtor balances: the list is not replaced while 1 of its entries are "
         "refused",
         "T1:-5000 T2:3000 T3:700"},
        {"an explicit replacement",
         "boss",
         {replace, opening("T2", "12.00")},
         "saved: opening-debtor balances 1, changed 1, removed 2",
         "T2:1200"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const QString file =
            write("opening.json", ("[" + step.entries.join(QStringLiteral(",\n")) + "]").toUtf8());
        const CliRun posted = run({"post", file}, QLatin1String(step.user),
                                  QByteArray(step.user) == "boss" ? "chief" : "desk");
        EXPECT_NE(posted.out.find(step.said), std::string::npos) << posted.out << posted.err;
        // Reads the amounts in cents from the debtor ledger, ordered by code, so the comparison
        // does not depend on the order in which rows were rewritten.
        EXPECT_EQ(joined(db(),
                         "SELECT d.code || ':' || a.amt FROM arledger a JOIN ardata d ON "
                         "d.record=a.arprecno WHERE a.trantype='DROB' ORDER BY d.code",
                         {}, QStringLiteral(" "))
                      .toStdString(),
                  step.balances);
        EXPECT_EQ(accountsImbalance(), 0);
        // The balancing row is kept as a single one: saving the list again must replace it, not
        // add another beside it.
        EXPECT_EQ(integer("SELECT count(*) FROM acledger WHERE ref='OBCONTRA'"), 1);
    }
}

// Each file goes in through quillctl as a whole; `said` is the line it prints
// for the entry, `stored` what the query's rows then read back, joined by
// spaces (refusals store nothing).
TEST_F(DocumentCliTest, FilesMeanExactlyWhatTheySayOrAreRefused) {
    // One file and its outcome. The pointers are not owned, so the text they point to must live
    // until the loop below has finished.
    struct Case {
        const char* name;
        const char* command;
        const char* json;
        // Searched for as part of the output, so it may be just the piece of the line that
        // matters.
        const char* said;
        const char* query;
        const char* stored;
    };
    // Both arguments go into the JSON as they are, so the caller decides whether a value is a
    // number, a quoted string or an object. The default number is a quoted empty string, which
    // leaves the numbering to the program.
    const auto bill = [](const char* amount, const char* number = "\"\"") {
        return QStringLiteral(
                   R"([{"kind": "bill", "debtor": "T1", "date": "01/03/2024", "number": %2,
                        "lines": [{"item": "RENT", "description": "Rent", "amount": %1,
                                   "account": "RENT"}]}])")
            .arg(QLatin1String(amount), QLatin1String(number))
            .toStdString();
    };
    // These strings are named variables because the cases keep only their c_str() pointers; a
    // temporary would be gone before the loop reads it.
    const std::string exactLine = bill("12345.67", "\"B1\"");
    const std::string numberAsNumber = bill("1", "1234567");
    const std::string objectAmount = bill(R"({"v": 1})", "\"B2\"");
    // Seventeen characters against a limit of fifteen. The query for this case matches on the
    // first fifteen, so it would also catch a number that was cut short and saved.
    const std::string longNumber = bill("1", "\"ABCDEFGHIJKLMNOPQ\"");
    // One cent above the largest amount allowed.
    const std::string beyondLimit = bill("1000000000.00", "\"B3\"");
    const std::string inexact = bill("0.30000000000000004", "\"B4\"");
    const std::vector<Case> cases = {
        {"a JSON number is the decimal written", "post", exactLine.c_str(), "saved bill B1",
         "SELECT amt FROM bill WHERE ref='B1'", "1234567"},
        {"a number where a document number belongs", "post", numberAsNumber.c_str(),
         "saved bill 1234567", "SELECT count(*) FROM bill WHERE ref='1234567'", "1"},
        {"large amounts keep every digit", "post",
         R"([{"kind": "cltran", "client": "OWNER", "date": "07/03/2024", "reference": "C1",
              "description": "Paid", "account": "BANK", "debit": 1234567.89},
             {"kind": "cltran", "client": "OWNER", "date": "07/03/2024", "reference": "C1B",
              "description": "Received", "account": "BANK", "credit": 100000.5}])",
         "entry 2: saved cltran",
         "SELECT debit + credit FROM cltran WHERE ref IN ('C1', 'C1B') ORDER BY ref",
         "123456789 10000050"},
        {"an object where an amount belongs", "post", objectAmount.c_str(),
         "refused bill: amount: Field must hold a single value",
         "SELECT count(*) FROM bill WHERE ref='B2'", "0"},
        {"a typed number longer than its field", "post", longNumber.c_str(),
         "refused bill: number: Field cannot be longer than 15 characters",
         "SELECT count(*) FROM bill WHERE ref LIKE 'ABCDEFGHIJKLMNO%'", "0"},
        {"an amount beyond the limit", "post", beyondLimit.c_str(),
         "Amount cannot be beyond 999,999,999.99", "SELECT count(*) FROM bill WHERE ref='B3'", "0"},
        {"lines within the limit whose total is not", "post",
         R"([{"kind": "bill", "debtor": "T1", "date": "01/03/2024", "number": "B5",
              "lines": [{"item": "RENT", "description": "Rent", "amount": 999999999.99,
                         "account": "RENT"},
                        {"item": "SERV", "description": "Service", "amount": "999999999.99",
                         "account": "RENT"}]}])",
         "refused bill: amount: Amount cannot be beyond 999,999,999.99",
         "SELECT count(*) FROM bill WHERE ref='B5'", "0"},
        {"a number a double cannot hold exactly", "post", inexact.c_str(),
         "refused bill: amount: The number 0.30000000000000004 cannot be read exactly",
         "SELECT count(*) FROM bill WHERE ref='B4'", "0"},
        {"a tab in a reference", "post",
         R"([{"kind": "cltran", "client": "OWNER", "date": "07/03/2024", "reference": "TAB\tX",
              "description": "Paid", "account": "BANK", "debit": "1.00"}])",
         "refused cltran: reference: Field cannot hold control characters",
         "SELECT count(*) FROM cltran WHERE ref LIKE 'TAB%'", "0"},
        {"a NUL in a description", "post",
         R"([{"kind": "cltran", "client": "OWNER", "date": "07/03/2024", "reference": "C2",
              "description": "ab\u0000cd", "account": "BANK", "debit": "1.00"}])",
         "refused cltran: description: Field cannot hold control characters",
         "SELECT count(*) FROM cltran WHERE ref='C2'", "0"},
        {"a reference longer than its field", "post",
         R"([{"kind": "cltran", "client": "OWNER", "date": "07/03/2024",
              "reference": "C3", "reference2": "1234567890123456789012345678901",
              "description": "Paid", "account": "BANK", "debit": "1.00"}])",
         "refused cltran: reference2: Field cannot be longer than 30 characters",
         "SELECT count(*) FROM cltran WHERE ref='C3'", "0"},
        {"line breaks belong in remarks", "post",
         R"([{"kind": "bill", "debtor": "T1", "date": "01/03/2024", "number": "B6",
              "remarks": "first\nsecond", "lines": [{"item": "RENT", "description": "Rent",
              "amount": 5, "account": "RENT"}]}])",
         "saved bill B6", "SELECT remarks FROM bill WHERE ref='B6'", "first\nsecond"},
        {"the default code is checked as it is stored", "import",
         R"([{"kind": "debtor", "name": "First", "client": "OWNER"},
             {"kind": "debtor", "name": "Second", "client": "OWNER"}])",
         "refused\tdebtor\t\tcode: Duplicate code found",
         "SELECT code FROM ardata WHERE name IN ('First', 'Second') ORDER BY record", "*Change Me"},
        {"upper case first, then the width", "import",
         R"([{"kind": "billitem", "code": "\u00dfSSSSSSSSS", "name": "Sharp", "account": "RENT"}])",
         "code: Field cannot be longer than 10 characters",
         "SELECT count(*) FROM billitem WHERE name='Sharp'", "0"},
        {"a character beyond the basic plane is one character", "import",
         R"([{"kind": "debtor", "code": "ABCDEFGHI\ud83d\ude00", "name": "Smile",
              "client": "OWNER"}])",
         "saved\tdebtor", "SELECT code FROM ardata WHERE name='Smile'", "ABCDEFGHI\U0001F600"},
        {"a tab in a name", "import", R"([{"kind": "adjtype", "code": "T", "name": "TAB\tX"}])",
         "refused\tadjtype\tT\tname: Field cannot hold control characters",
         "SELECT count(*) FROM adjtype WHERE code='T'", "0"},
        {"a rate that is no number", "import",
         R"([{"kind": "client", "code": "C1", "intpyear": "abc"}])",
         "intpyear: Field does not contain a valid number",
         "SELECT count(*) FROM client WHERE code='C1'", "0"},
        {"a rate with a third decimal", "import",
         R"([{"kind": "client", "code": "C2", "intpyear": 12.345}])",
         "intpyear: Field does not contain a valid number",
         "SELECT count(*) FROM client WHERE code='C2'", "0"},
        {"a rate beyond every range", "import",
         R"([{"kind": "client", "code": "C3", "intpyear": 1e300}])",
         "intpyear: Field does not contain a valid number",
         "SELECT count(*) FROM client WHERE code='C3'", "0"},
        {"a whole number beyond its column", "import",
         R"([{"kind": "client", "code": "C4", "crlimit": 99999999999}])",
         "crlimit: Field cannot be beyond 2,147,483,647",
         "SELECT count(*) FROM client WHERE code='C4'", "0"},
        {"a negative rate takes the default", "import",
         R"([{"kind": "client", "code": "C5", "tel1": "555", "intpyear": "-5",
              "crlimit": 1234567}])",
         "saved\tclient\tC5", "SELECT intpyear || ' ' || crlimit FROM client WHERE code='C5'",
         "1000 1234567"},
        {"an area beyond its limit", "import",
         R"([{"kind": "debtor", "code": "BIG", "name": "Big", "client": "OWNER",
              "area": 10000000}])",
         "area: Amount cannot be beyond 9,999,999.99",
         "SELECT count(*) FROM ardata WHERE code='BIG'", "0"},
        {"a standing item without an amount, and one written as a number", "import",
         R"([{"kind": "debtor", "code": "ITEMS", "name": "Items", "client": "OWNER",
              "items": [{"item": "RENT"}, {"item": "SERV", "amount": 12345.67}]}])",
         "saved\tdebtor\tITEMS",
         "SELECT amt FROM artobill WHERE arprecno=(SELECT record FROM ardata WHERE code='ITEMS') "
         "ORDER BY record",
         "0 1234567"},
    };
    int file = 0;
    // The cases share one data directory and nothing is reset between them, so a new case needs
    // codes and references of its own, and its query should look only for those.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("case%1.json").arg(++file), c.json);
        const CliRun result = run({QLatin1String(c.command), path});
        EXPECT_NE(result.out.find(c.said), std::string::npos) << result.out << result.err;
        // For a refused entry the query counts rows and must give 0; the message alone would not
        // show that nothing was stored.
        EXPECT_EQ(joined(db(), QString::fromUtf8(c.query), {}, QStringLiteral(" ")).toStdString(),
                  c.stored);
    }
    // Checked once after the whole table, so it covers the saved bills and client entries together
    // with whatever the refused ones might have left.
    EXPECT_EQ(accountsImbalance(), 0);
}

}  // namespace

// import and post read their files through one reader: a file that is no list
// of entries is refused by both alike, before anything is written.
TEST_F(DocumentCliTest, AFileThatIsNoListOfEntriesIsRefusedAlikeByImportAndPost) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no such file
        const char* said;
    };
    const Case cases[] = {
        {"a missing file", nullptr, "cannot read "},
        {"text that is no JSON", "bill, T1, 100.00", " is no JSON: "},
        {"one entry instead of a list", R"({"kind": "client", "code": "C9"})",
         " holds no JSON array of entries"},
    };
    // Taken before the runs because one of the files holds a valid-looking client outside a list;
    // reading it leniently would raise this count.
    const qint64 clients = count("client");
    for (const Case& c : cases) {
        for (const char* command : {"import", "post"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + command);
            // The missing file has a name that no case writes, so it cannot exist from an earlier
            // round.
            const QString path =
                c.content ? write("entries.json", c.content) : dataDir().filePath("missing.json");
            const CliRun refused = run({QString::fromLatin1(command), path});
            EXPECT_EQ(refused.code, 1) << refused.out;
            // The message has to name the file as well as the reason, and both go to the error
            // stream, not to the output that carries the lines about entries.
            EXPECT_NE(refused.err.find(path.toStdString()), std::string::npos) << refused.err;
            EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
        }
    }
    EXPECT_EQ(count("client"), clients);
}
