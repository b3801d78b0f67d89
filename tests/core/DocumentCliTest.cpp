#include "tests/core/CliRun.h"
#include "tests/core/DocumentFixture.h"

#include "cli/CliCommands.h"
#include "data/SecuritySeal.h"
#include "security/PasswordHash.h"

#include <QDir>
#include <QFile>

namespace {

class DocumentCliTest : public DocumentFixture {
  protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        if (HasFatalFailure())
            return;
        db().execute("INSERT INTO mnpsmain (name, password, access) VALUES ('boss', :p, 0)",
                     {{":p", hashPassword("chief")}});
        security_seal::sealUser(db(), db().lastInsertId());
    }

    void TearDown() override { QDir::setCurrent(previousDirectory_); }

    QString write(const QString& name, const QByteArray& content) {
        const QString path = dataDir().filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    CliRun run(const QStringList& command) {
        const QStringList arguments =
            QStringList{"--data",         dataDir().path(),  "--user",
                        "boss",           "--password-file", write("pw.txt", "chief\n"),
                        "--program-date", "30/06/2024"} +
            command;
        return runCaptured(arguments);
    }

  private:
    QString previousDirectory_ = QDir::currentPath();
};

TEST_F(DocumentCliTest, PostSavesEachEntryAndWritesNothingOfARefusedOne) {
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
    EXPECT_EQ(integer("SELECT rctnextno FROM prefer"), 2);
    EXPECT_EQ(text("SELECT ref2 FROM arledger WHERE trantype='RT'"), "BL00001");
    EXPECT_EQ(accountsImbalance(), 0);

    const CliRun balance = run({"balance"});
    EXPECT_EQ(balance.code, 0) << balance.err;
    EXPECT_NE(balance.out.find("debtor\tT1\tTenant One\t230.00"), std::string::npos) << balance.out;
    EXPECT_NE(balance.out.find("client\tOWNER\tOWNER Estates\t-80.00"), std::string::npos)
        << balance.out;
    EXPECT_NE(balance.out.find("accounts\tdebit 2,350.00\tcredit 2,350.00"), std::string::npos)
        << balance.out;
}

}  // namespace
