/*
 * These tests export a demo office's books as a journal, let the real hledger program read it, and
 * compare the balances it reports with those the office's own ledgers give. The fixture builds a
 * fresh office for each test, which then changes it by SQL or by commands, runs the export through
 * the command line and reads the exit code, the messages and the file. The hledger output becomes
 * a map from account name to amount, and the comparisons look parties and accounts up in it under
 * names made by journalName. The last test needs no office and checks that naming alone.
 */
#include "tests/core/CliRun.h"
#include "tests/core/SmallDemo.h"
#include "tests/core/StartedDataDir.h"

#include "data/LedgerEntries.h"
#include "data/SecuritySeal.h"
#include "debtors/LedgerBalances.h"
#include "demo/DemoOffice.h"
#include "reports/JournalExport.h"

#include <QFile>
#include <QProcess>
#include <map>

namespace {

// hledger's balance of every account with postings, by account name.
using Balances = std::map<QString, Money>;

// Sign conventions: our debtor and client balances are positive when the party
// owes the office (the debtors' ledger's sum of amounts, the clients' ledger's
// debit minus credit); the journal writes debits positive, so hledger's
// balance of debtors:CODE and clients:CODE reads the same number, and of
// accounts:CODE the accounts ledger's debit minus credit.
Balances hledgerBalances(const QString& journal) {
    // The -E option makes hledger list accounts whose balance is zero too, so the map can tell an
    // account that was posted to from one that never appeared. A start failure returns an empty
    // map after recording the failure, and the caller goes on with its comparisons.
    QProcess hledger;
    hledger.start(QStringLiteral("hledger"),
                  {QStringLiteral("-f"), journal, QStringLiteral("balance"), QStringLiteral("-E"),
                   QStringLiteral("-O"), QStringLiteral("csv")});
    // CI installs hledger (scripts/setup.sh); a missing one must not pass.
    if (!hledger.waitForStarted()) {
        ADD_FAILURE() << "hledger cannot be run: " << hledger.errorString().toStdString();
        return {};
    }
    // The wait lasts at most 60 seconds. Anything on standard error fails the test even when the
    // exit code is 0, so a warning about the journal does not slip through.
    hledger.waitForFinished(60000);
    const QString errors = QString::fromUtf8(hledger.readAllStandardError());
    EXPECT_EQ(hledger.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(errors, QString());
    Balances balances;
    const QStringList lines = QString::fromUtf8(hledger.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line is the CSV heading and is skipped. A row such as "debtors:D0001","12.50" is
    // split at the three characters quote, comma, quote, which leaves one stray quote at the front
    // of the name and one at the end of the amount; those are cut off below. A row that does not
    // give exactly two fields is reported and skipped, so the later rows are still read.
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.split(QStringLiteral("\",\""));
        if (fields.size() != 2) {
            ADD_FAILURE() << "unexpected line of hledger: " << line.toStdString();
            continue;
        }
        const QString account = fields[0].mid(1);
        const std::optional<Money> amount = Money::parse(fields[1].chopped(1));
        EXPECT_TRUE(amount.has_value()) << line.toStdString();
        // The closing total row is a sum and not an account, so it stays out of the map. It is
        // still parsed, so an unreadable total fails the test as well.
        if (amount && account != QLatin1String("total"))
            balances[account] = *amount;
    }
    return balances;
}

// An account that hledger does not list counts as zero, because a party without postings has no
// line in the journal. A misspelt name therefore also reads as zero, which is why some tests check
// separately that a name is present or that a total is not zero.
Money balanceOf(const Balances& balances, const QString& account) {
    const auto found = balances.find(account);
    return found == balances.end() ? Money() : found->second;
}

// The prefix is passed with its colon, as in "debtors:", so that only accounts below that parent
// are added and not one whose name merely starts with the same letters. No match gives zero.
Money totalUnder(const Balances& balances, const QString& prefix) {
    Money total;
    for (const auto& [account, amount] : balances) {
        if (account.startsWith(prefix))
            total += amount;
    }
    return total;
}

class JournalExportTest : public StartedDataDir {
  protected:
    void SetUp() override {
        // A fatal assertion in the base set-up only leaves that function, so its outcome has to be
        // asked for here; otherwise the demo office would be built on a data directory that never
        // started.
        StartedDataDir::SetUp();
        if (HasFatalFailure())
            return;
        buildDemoOffice(db(), smallDemo(5, 3, QDate(2024, 4, 1)));
    }

    // The directory was noted when the fixture object was constructed, which is before SetUp runs,
    // so this goes back to where the process stood before the test did anything.
    void TearDown() override { QDir::setCurrent(previousDirectory_); }

    QString journal() const { return dataDir().filePath(QStringLiteral("books.journal")); }

    CliRun cli(const QStringList& command) { return runCapturedIn(dataDir().path(), command); }

    CliRun exportJournalFile(const QString& file) {
        return cli({QStringLiteral("export"), QStringLiteral("journal"), file});
    }

    // Each account of the accounts ledger's balance, the control accounts
    // standing for the sum of their parties.
    void expectAccountsAgree(const Balances& hledger) {
        // The journal has no single account for either control account: it writes debtors:CODE and
        // clients:CODE instead. The record numbers found here tell the loop which two ledger
        // accounts must be compared with a sum over parties rather than with one accounts:CODE
        // balance.
        const qint64 debtors = debtorsControlAccount(db(), kMissingControlAccount);
        const qint64 clients = clientsControlAccount(db(), kMissingControlAccount);
        Query q = db().query(
            QStringLiteral("SELECT a.record, a.code, sum(l.debit-l.credit) FROM acledger l "
                           "JOIN account a ON a.record=l.acrecno GROUP BY a.record, a.code"));
        // Accounts without ledger rows do not come out of the query, so only accounts with entries
        // are compared. An account debited 500.00 and credited 200.00 must read 300.00 in hledger,
        // and one with more credits than debits must read negative.
        while (q.next()) {
            const qint64 account = q.integer(0);
            const Money ledger = q.money(2);
            if (account == debtors)
                EXPECT_EQ(totalUnder(hledger, QStringLiteral("debtors:")), ledger);
            else if (account == clients)
                EXPECT_EQ(totalUnder(hledger, QStringLiteral("clients:")), ledger);
            else
                EXPECT_EQ(balanceOf(hledger, QStringLiteral("accounts:") + journalName(q.text(1))),
                          ledger)
                    << q.text(1).toStdString();
        }
    }

  private:
    QString previousDirectory_ = QDir::currentPath();
};

TEST_F(JournalExportTest, HledgerReadsTheBooksAndAgreesWithEveryBalance) {
    // An opening balance typed with a date of its own is a posting dated apart
    // from the rest of its transaction; a bring forward drops settled history.
    const QString debtor = db().scalar(QStringLiteral("SELECT min(code) FROM ardata")).toString();
    QFile entries(dataDir().filePath(QStringLiteral("openings.json")));
    ASSERT_TRUE(entries.open(QIODevice::WriteOnly));
    // The reference holds a space on purpose, so that the journal has to write it as OB%20OLD. The
    // entry's own date, 15 March, differs from the opening date of 31 March, and both must be
    // found in the journal later.
    entries.write(QStringLiteral(R"([{"kind": "opening-date", "date": "31/03/2024"},
        {"kind": "opening-debtor", "code": "%1", "reference": "OB OLD", "date": "15/03/2024",
         "amount": "123.45"}])")
                      .arg(debtor)
                      .toUtf8());
    // Closing writes the buffered text to disk, which has to happen before the command opens the
    // file.
    entries.close();
    const CliRun posted = cli({QStringLiteral("post"), entries.fileName()});
    ASSERT_EQ(posted.code, 0) << posted.out << posted.err;
    const CliRun carried = cli({QStringLiteral("--program-date"), QStringLiteral("01/07/2024"),
                                QStringLiteral("bring-forward"), QStringLiteral("--cutoff"),
                                QStringLiteral("30/04/2024"), QStringLiteral("--yes")});
    ASSERT_EQ(carried.code, 0) << carried.err;

    const CliRun exported = exportJournalFile(journal());
    ASSERT_EQ(exported.code, 0) << exported.err;
    // Bills and debit notes with the reference '?' are left out of the count, since they have no
    // number yet and are not exported. Opening balances add at most two, one for DROB and one for
    // CLOB, however many parties have one. The colon and space before the number in the search
    // below keep a count of 12 from matching inside 112.
    const qint64 documents =
        db()
            .scalar(QStringLiteral(
                "SELECT (SELECT count(*) FROM bill WHERE ref<>'?') + "
                "(SELECT count(*) FROM rct) + (SELECT count(*) FROM cn) + "
                "(SELECT count(*) FROM dn WHERE ref<>'?') + (SELECT count(*) FROM cltran) + "
                "(SELECT count(DISTINCT trantype) FROM acledger WHERE trantype IN "
                "('DROB','CLOB'))"))
            .toLongLong();
    // One transaction per document and client transaction, and one per kind
    // of opening balance.
    EXPECT_NE(exported.out.find(": " + std::to_string(documents) + " transactions"),
              std::string::npos)
        << exported.out << " documents " << documents;

    QFile written(journal());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // The transaction bears the date typed for the opening balance, while a date tag on a posting
    // carries the opening date. Only the first 2000 bytes are shown on failure, but the search
    // covers the whole text.
    EXPECT_TRUE(text.contains("2024-03-15 (DROB)")) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains("; ref:OB%20OLD\n")) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains("; date:2024-03-31, ref:")) << text.left(2000).toStdString();

    const Balances hledger = hledgerBalances(journal());
    const CliRun balance = cli({QStringLiteral("balance")});
    ASSERT_EQ(balance.code, 0) << balance.err;
    int parties = 0;
    for (const QString& line :
         QString::fromStdString(balance.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        // Other kinds of line are passed over before the field count is asserted, so only debtor
        // and client lines must have four fields. The code is the second field and the balance the
        // fourth.
        if (f[0] != QLatin1String("debtor") && f[0] != QLatin1String("client"))
            continue;
        ASSERT_EQ(f.size(), 4) << line.toStdString();
        const QString account = (f[0] == QLatin1String("debtor") ? QStringLiteral("debtors:")
                                                                 : QStringLiteral("clients:")) +
                                journalName(f[1]);
        EXPECT_EQ(balanceOf(hledger, account), Money::parse(f[3]).value()) << line.toStdString();
        ++parties;
    }
    // The count proves that the loop really compared parties, since it would pass without a single
    // matching line. The non-zero debtors' total likewise rules out a run in which every debtor
    // reads zero on both sides.
    EXPECT_EQ(parties, 24 + 3);
    EXPECT_FALSE(totalUnder(hledger, QStringLiteral("debtors:")).isZero());
    expectAccountsAgree(hledger);
}

TEST_F(JournalExportTest, CodesHledgerWouldSplitOrCutStayWholeAccounts) {
    // The table name is put into the text because SQL cannot bind one, while the codes are bound,
    // so characters such as the semicolon reach the database unchanged. Every row with the old
    // code is changed.
    const auto recode = [&](const char* table, const QString& from, const QString& to) {
        db().execute(
            QStringLiteral("UPDATE %1 SET code=:to WHERE code=:from").arg(QLatin1String(table)),
            {{":to", to}, {":from", from}});
    };
    const auto firstCodes = [&](const char* table, int n) {
        QStringList codes;
        Query q = db().query(QStringLiteral("SELECT code FROM %1 ORDER BY record LIMIT :n")
                                 .arg(QLatin1String(table)),
                             {{":n", n}});
        while (q.next())
            codes << q.text(0);
        return codes;
    };
    // All five codes are read before the first is changed, so each later update still finds its
    // debtor by the old code.
    const QStringList debtors = firstCodes("ardata", 5);
    // To hledger two spaces end an account name and a semicolon starts a comment, a colon divides
    // an account into parent and child, and the percent sign is the mark journalName itself uses
    // for its escapes.
    recode("ardata", debtors[0], QStringLiteral("A  B;C"));
    recode("ardata", debtors[1], QStringLiteral("X:Y (1)"));
    recode("ardata", debtors[2], QStringLiteral("ÉTÉ 50%"));
    // Codes are unique only by the forms' rule; two debtors sharing one stay two.
    recode("ardata", debtors[3], QStringLiteral("SAME"));
    recode("ardata", debtors[4], QStringLiteral("SAME"));
    recode("client", firstCodes("client", 1)[0], QStringLiteral("OWN:ER  1"));
    // The account used by the most bill lines is taken, so the renamed account is one the bills
    // really use and not one that may stand idle.
    const QString rent =
        db().scalar(QStringLiteral("SELECT a.code FROM billdet l JOIN account a ON "
                                   "a.record=l.acrecno GROUP BY a.code ORDER BY count(*) "
                                   "DESC LIMIT 1"))
            .toString();
    recode("account", rent, QStringLiteral("INC; RENT"));

    ASSERT_EQ(exportJournalFile(journal()).code, 0);
    const Balances hledger = hledgerBalances(journal());
    // Two parties with one code would merge into one hledger account, so a shared code gets the
    // record number as a suffix. If the debtors named SAME had records 4 and 5, they would be
    // looked up as debtors:SAME#4 and debtors:SAME#5, each with its own balance.
    const auto expectParties = [&](const std::vector<PartyBalance>& parties, const QString& prefix,
                                   const QString& table) {
        for (const PartyBalance& p : parties) {
            const bool shared = db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE "
                                                           "code=:code")
                                                .arg(table),
                                            {{":code", p.code}})
                                    .toLongLong() > 1;
            const QString account = prefix + journalName(p.code) +
                                    (shared ? QStringLiteral("#%1").arg(p.record) : QString());
            EXPECT_EQ(balanceOf(hledger, account), p.balance) << account.toStdString();
        }
    };
    expectParties(debtorBalances(db()), QStringLiteral("debtors:"), QStringLiteral("ardata"));
    expectParties(clientBalances(db()), QStringLiteral("clients:"), QStringLiteral("client"));
    expectAccountsAgree(hledger);
    // These names are spelled out rather than built with journalName, because a lookup of a wrong
    // name would give zero instead of failing.
    EXPECT_EQ(hledger.count(QStringLiteral("debtors:A%20%20B%3BC")), 1u);
    EXPECT_EQ(hledger.count(QStringLiteral("accounts:INC%3B%20RENT")), 1u);
}

TEST_F(JournalExportTest, RefusesWhatItCannotWriteWholeAndLeavesTheOldFile) {
    const QString missingFolder = dataDir().filePath(QStringLiteral("no/such/books.journal"));
    const CliRun unwritable = exportJournalFile(missingFolder);
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_NE(unwritable.err.find("Cannot write"), std::string::npos) << unwritable.err;
    EXPECT_FALSE(QFile::exists(missingFolder));

    {
        // The inner block closes the old journal before the export runs, so its text is on disk
        // and can be compared afterwards.
        QFile old(journal());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("; last month's journal\n");
    }
    // A receipt whose debtors' entries are gone no longer balances its accounts'.
    const QString receipt =
        db().scalar(QStringLiteral("SELECT min(ref) FROM arledger WHERE trantype='RT'")).toString();
    // Only the debtors' side of the receipt goes; its rows in the accounts ledger stay, which
    // leaves a transaction with one side missing.
    db().execute(QStringLiteral("DELETE FROM arledger WHERE trantype='RT' AND ref=:ref"),
                 {{":ref", receipt}});
    const CliRun unbalanced = exportJournalFile(journal());
    EXPECT_EQ(unbalanced.code, 1);
    EXPECT_NE(unbalanced.err.find("Receipt " + receipt.toStdString()), std::string::npos)
        << unbalanced.err;
    EXPECT_NE(unbalanced.err.find("do not balance"), std::string::npos) << unbalanced.err;
    // The whole content is compared, so a journal emptied, replaced or partly written before the
    // imbalance was noticed would fail here.
    QFile kept(journal());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("; last month's journal\n"));
}

TEST_F(JournalExportTest, AsksForTheAccessOfEachLedgersReport) {
    db().execute("INSERT INTO mnpsmain (name, password, access) VALUES ('clerk', :p, 3)",
                 {{":p", hashPassword("secret")}});
    // The row was inserted by plain SQL, so its seal is made here, and the record number is taken
    // before another insert can change it.
    security_seal::sealUser(db(), db().lastInsertId());
    const QString password = dataDir().filePath(QStringLiteral("pw.txt"));
    {
        QFile file(password);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("secret\n");
    }
    const QStringList command = {"--user", "clerk",   "--password-file", password,
                                 "export", "journal", journal()};
    // The debtors' ledger, the clients' ledger and the income and expenses.
    for (const char* module : {"2000805", "1000205", "1000220"}) {
        // One module at a time is set to 2 and all others to 9. The clerk, whose access is 3, is
        // refused by the 2 and admitted by the 9, so each refusal can only come from the module
        // named. The seals are renewed after each direct update.
        db().execute("UPDATE mnmodcod SET modaccess=CASE WHEN module=:m THEN 2 ELSE 9 END",
                     {{":m", QString::fromLatin1(module)}});
        security_seal::sealAllModules(db());
        const CliRun refused = cli(command);
        EXPECT_EQ(refused.code, 3) << module << ": " << refused.err;
        EXPECT_FALSE(QFile::exists(journal())) << module;
    }
    // The same command succeeds once no module stands at 2, which shows that the refusals above
    // came from the access levels and not from the user name, the password file or the arguments.
    db().execute("UPDATE mnmodcod SET modaccess=9");
    security_seal::sealAllModules(db());
    EXPECT_EQ(cli(command).code, 0);
    EXPECT_TRUE(QFile::exists(journal()));
}

TEST(JournalName, KeepsWordsAndWritesWhatHledgerReadsAsSyntaxAsBytes) {
    // Escapes are the UTF-8 bytes in hexadecimal: a tab is one byte, %09, and a no-break space is
    // two, %C2%A0, while accented letters stay readable. The percent sign is escaped too, so a
    // code typed as A%20B becomes A%2520B and cannot be confused with the code A B.
    const std::vector<std::pair<QString, QString>> cases = {
        {"D0001", "D0001"},
        {"a-b_c./&+", "a-b_c./&+"},
        {"A B", "A%20B"},
        {"A  B", "A%20%20B"},
        {"X:Y", "X%3AY"},
        {"A;B", "A%3BB"},
        {"50%", "50%25"},
        {"(1)", "%281%29"},
        {"*Change Me*", "%2AChange%20Me%2A"},
        {"T\tAB", "T%09AB"},
        {QStringLiteral("ÉTÉ"), QStringLiteral("ÉTÉ")},
        {QStringLiteral("A\u00a0B"), "A%C2%A0B"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(journalName(code), name) << code.toStdString();
}

}  // namespace
