/*
 * Imports clients, debtors, accounts, bill items and adjustment types from JSON and checks both
 * the outcome reported for each entry and the rows stored. The first test calls the import
 * directly; the others write a file and go through the command line, where the exit code and the
 * captured output are checked as well. Entries are taken in order and later ones may use what
 * earlier ones saved. A refused entry does not stop those after it, whereas a missing access right
 * refuses the whole file.
 */
#include "DataDirFixture.h"
#include "tests/core/CliRun.h"

#include "cli/CliCommands.h"
#include "masters/MasterImport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

class MasterImportTest : public DataDirFixture {
  protected:
    // The commands are run in the data directory, so the process is put back where it was before
    // the next test.
    void TearDown() override { QDir::setCurrent(previousDirectory_); }

    // Text that does not parse as a JSON array gives an empty array, so a slip in a literal shows
    // up as a wrong number of outcomes.
    QJsonArray entries(const char* json) {
        return QJsonDocument::fromJson(QByteArray(json)).array();
    }

    std::vector<ImportOutcome> import(const char* json) {
        return importMasterData(db(), entries(json));
    }

    CliRun run(QStringList arguments) {
        return runCapturedIn(dataDir().path(), std::move(arguments));
    }

  private:
    // Set when the fixture is constructed, before a run can change the directory.
    QString previousDirectory_ = QDir::currentPath();
};

TEST_F(MasterImportTest, EntriesAreCheckedByTheirFormsRulesAndRefusedOnesWriteNothing) {
    // The order matters: D1 needs the client OWN from the first entry, and the second "fee" needs
    // the account "fees" saved two entries before it.
    const std::vector<ImportOutcome> outcomes = import(R"([
        {"kind": "client", "code": "OWN", "name": "Owner", "propname": "Tower", "add1": "1 Road",
         "add2": "Town", "tel1": "555", "contact": "Ann", "terms": "30", "intpyear": "-5", "stopint": true},
        {"kind": "client", "code": "OWN", "name": "Again"},
        {"kind": "debtor", "code": "D1", "name": "Tenant", "client": "OWN", "add1": "Unit 1",
         "items": [{"item": "RENT", "amount": "1,500.00", "interest": true, "area": false},
                   {"item": "SERV", "amount": "200"}]},
        {"kind": "debtor", "code": "D2", "name": "Bad item", "client": "OWN",
         "items": [{"item": "RENT", "amount": "1"}, {"item": "RENT", "amount": "2"}]},
        {"kind": "debtor", "code": "D3", "name": "No client", "client": "NOBODY"},
        {"kind": "debtor", "code": "D4", "name": "Method", "client": "OWN", "whenint": "31"},
        {"kind": "account", "code": "dr2", "name": "Second control", "actype": "DR"},
        {"kind": "account", "code": "fees", "name": "Fees", "actype": "EX", "incexp": false},
        {"kind": "billitem", "code": "fee", "name": "Fee", "account": "DR"},
        {"kind": "billitem", "code": "fee", "name": "Fee", "account": "fees", "xarea": "true"},
        {"kind": "adjtype", "code": "w", "name": "Waiver"},
        {"kind": "adjtype", "code": "x", "name": "Bad", "record": 5},
        {"kind": "adjtype", "code": "y", "name": "Bad", "name; drop table client": "x"},
        {"kind": "property", "code": "P"}
    ])");
    struct Expected {
        bool saved;
        QString code;
        QString field;
        QString message;
    };
    // Row i belongs to entry i. A saved code comes back in upper case, as with "fees" and FEES,
    // while a refused one stays as given. The field names what failed; for a repeated item it is
    // "items" and the item's code.
    const std::vector<Expected> expected = {
        {true, "OWN", "", ""},
        {false, "OWN", "code", "Duplicate code found"},
        {true, "D1", "", ""},
        {false, "D2", "items RENT", "Duplicate code found"},
        {false, "D3", "client", "Code is not valid"},
        {false, "D4", "whenint", "Field does not contain a valid combination"},
        {false, "dr2", "actype", "Account type 'DR' has already been used"},
        {true, "FEES", "", ""},
        {false, "fee", "account", "Account code cannot be of control types"},
        {true, "FEE", "", ""},
        {true, "W", "", ""},
        {false, "x", "record", "Unknown field 'record'"},
        {false, "y", "name; drop table client", "Unknown field 'name; drop table client'"},
        {false, "P", "kind", "Unknown kind 'property'"},
    };
    // Stops the test on a different size, as the loop would otherwise read past the end of the
    // outcomes.
    ASSERT_EQ(outcomes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outcomes[i].saved, expected[i].saved);
        EXPECT_EQ(outcomes[i].code, expected[i].code);
        EXPECT_EQ(outcomes[i].field, expected[i].field);
        EXPECT_EQ(outcomes[i].message, expected[i].message);
    }

    // Reads as OWN, 30, 1000 and 1: the terms are kept, the given intpyear of -5 is stored as
    // 1000, and true becomes 1.
    EXPECT_EQ(text(QStringLiteral("SELECT code || terms || intpyear || stopint FROM client")),
              "OWN3010001");
    // Absent fields take the client's defaults, as leaving the client code does.
    EXPECT_EQ(
        text(QStringLiteral("SELECT code || terms || stopint || location || mail1 FROM ardata")),
        "D1301TowerUnit 1");
    // D2 passes its own fields and fails on its second RENT, so this also shows that a bad item
    // keeps the debtor from being stored.
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM ardata")), 1);
    // Amounts are held in hundredths: "1,500.00" becomes 150000 and "200" becomes 20000. SERV
    // gives no interest field and is stored with 1.
    EXPECT_EQ(joined(db(), "SELECT amt || ':' || compint FROM artobill ORDER BY record", {},
                     QStringLiteral(" ")),
              QStringLiteral("150000:1 20000:1"));
    // Counts items whose owner is not a stored debtor, which would reveal the first RENT of D2
    // left behind.
    EXPECT_EQ(integer(QStringLiteral(
                  "SELECT count(*) FROM artobill a LEFT JOIN ardata d ON d.record=a.arprecno "
                  "WHERE d.record IS NULL")),
              0);
    // The flag was given as the text "true" rather than a JSON boolean and is stored as 1 all the
    // same.
    EXPECT_EQ(integer(QStringLiteral("SELECT xarea FROM billitem WHERE code='FEE'")), 1);
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM client")), 1);
}

TEST_F(MasterImportTest, ImportAndListFromTheCommandLine) {
    const QString file = dataDir().filePath(QStringLiteral("import.json"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"([{"kind": "adjtype", "code": "B", "name": "Bravo"},
                  {"kind": "adjtype", "code": "A", "name": "Alpha"},
                  {"kind": "adjtype", "code": "A", "name": "Again"}])");
    // Closing writes out the buffered text, which the command then reads from the file.
    out.close();

    const CliRun imported = run({QStringLiteral("import"), file});
    // One refused entry is enough for exit code 1, although the two before it stay saved.
    EXPECT_EQ(imported.code, 1) << imported.err;
    EXPECT_EQ(
        imported.out,
        "saved\tadjtype\tB\nsaved\tadjtype\tA\nrefused\tadjtype\tA\tcode: Duplicate code found\n");

    const CliRun listed = run({QStringLiteral("list"), QStringLiteral("adjtypes")});
    EXPECT_EQ(listed.code, 0) << listed.err;
    // Sorted by code, not by order of import: B was saved first.
    EXPECT_EQ(listed.out, "A\tAlpha\nB\tBravo\n");

    // Compares just the start of the first line: code, tab and the beginning of the name.
    const CliRun items = run({QStringLiteral("list"), QStringLiteral("billitems")});
    EXPECT_EQ(items.out.substr(0, 18), "AIRC\tAdditional Ai");

    // An unknown list name gives 2, unlike a file that cannot be found, which gives 1.
    EXPECT_EQ(run({QStringLiteral("list"), QStringLiteral("users")}).code, 2);
    EXPECT_EQ(
        run({QStringLiteral("import"), dataDir().filePath(QStringLiteral("missing.json"))}).code,
        1);
}

TEST_F(MasterImportTest, ImportNeedsTheAddModulesOfItsKinds) {
    // Takes away access to a single module, leaving the rest of the user's rights as they were.
    db().execute(QStringLiteral("UPDATE mnmodcod SET modaccess=0 WHERE module='2000025'"));
    const QString file = dataDir().filePath(QStringLiteral("debtor.json"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"([{"kind": "client", "code": "OWN"},
                  {"kind": "debtor", "code": "D1", "client": "OWN", "items": [{"item": "RENT", "amount": "1"}]}])");
    out.close();
    const CliRun refused = run({QStringLiteral("import"), file});
    EXPECT_EQ(refused.code, 3) << refused.err;
    // The client comes first in the file and still is not stored, so the rights are checked for
    // all entries before anything is written.
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM client")), 0);
}

}  // namespace
