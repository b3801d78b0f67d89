/*
 * These tests damage a small posted office and check what LedgerCheck reports and what its rebuild
 * restores. The fixture creates and posts the documents, a client transaction and the opening
 * balances, and keeps their record numbers for the tests. A test then alters rows by plain SQL,
 * runs the check with rebuilding, verifying or both, and reads the report lines, the error fields
 * of the documents and a snapshot of the ledgers. The tests that run through tables of faults put
 * each one in a transaction that is never committed, so every case starts from the same office.
 */
#include "ProcessFixture.h"

#include "data/LedgerPosting.h"
#include "data/OpeningBalancePosting.h"
#include "data/Refusal.h"
#include "data/Transaction.h"
#include "processes/LedgerCheck.h"

namespace {

// One posted document of each kind, a posted client transaction and opening
// balances of both kinds: data on which verification finds nothing.
class LedgerCheckTest : public ProcessFixture {
  protected:
    void SetUp() override {
        ProcessFixture::SetUp();
        // Documents are verified against this period: a bill moved to 2030 is later reported as
        // not within range.
        setAccountingPeriod({2024, 1, 1}, {2024, 12, 31});
        client = addClient("OWNER");
        debtor = addDebtor(client, "T1", "Tenant One");
        const qint64 rent = account("RENT"), bank = account("BANK");
        // The two lines add up to 12000 cents, the header total that later tests change or compare
        // with. The receipt takes 7000 off this bill and the credit note 1000.
        bill = addDocument("bill", debtor, "BL1",
                           {{billItem("RENT"), "rent", 10000, rent},
                            {billItem("SERV"), "serv", 2000, account("SERV")}});
        receipt = addDocument("rct", debtor, "RT1", {{0, "BL1", 7000, bank}});
        creditNote = addDocument("cn", debtor, "CN1", {{0, "BL1", 1000, account("CNADJ")}});
        debitNote =
            addDocument("dn", debtor, "DN1",
                        {{0, "BL1", 300, account("INTE")}, {0, "BL0", 200, account("INTE")}});
        // The debit note's lines carry 0 where the bill's lines carry an item. With this flag set
        // verification accepts them; a later case sets it to 0 and gets "Bill item code not
        // valid".
        db().execute(QStringLiteral("UPDATE dn SET \"int\"=1"));
        // Posting writes the ledger rows for documents that so far exist only in their own tables.
        // Without it verification would report each of them as unposted.
        for (auto [kind, record] :
             {std::pair{DocumentKind::Bill, bill}, std::pair{DocumentKind::Receipt, receipt},
              std::pair{DocumentKind::CreditNote, creditNote},
              std::pair{DocumentKind::DebitNote, debitNote}}) {
            postDocument(db(), kind, record);
        }
        transaction =
            insert(QStringLiteral(
                       "INSERT INTO cltran (clrecno, date, ref, ref2, chqno, \"desc\", acrecno, "
                       "debit, credit) VALUES (:c, :date, 'CT1', 'X', 'Q', :desc, :ac, 5000, 0)"),
                   {{":c", client},
                    {":date", kDocDate},
                    {":desc", QStringLiteral("Roof repairs")},
                    {":ac", account("BANK")}});
        postClientTransaction(db(), transaction);
        // Opening balances come from no document table, so a rebuild cannot make them again from
        // documents and has to keep the rows it finds. The debtor's is negative, which covers a
        // balance in the debtor's favour.
        postClientOpeningBalances(db(), {{client, "CLOB1", {2024, 1, 1}, Money::fromCents(4000)}},
                                  {2024, 1, 1});
        postDebtorOpeningBalances(db(), {{debtor, "DROB1", {2024, 1, 1}, Money::fromCents(-600)}},
                                  {2024, 1, 1});
    }

    LedgerCheckResult check(bool rebuild, bool verify) {
        return LedgerCheck(db()).run({rebuild, verify});
    }

    // The snapshot leaves out the record numbers, because rows posted again may get new ones, and
    // is sorted so that their order does not matter either. Each row begins with a tag for its
    // ledger, and equal rows stay separate, so an entry posted twice makes a difference. NULL and
    // an empty text look alike here.
    QStringList ledgers() {
        QStringList rows;
        for (const char* sql : {"SELECT 'ar', arprecno, ref, ref2, chqno, date, amt, trantype, "
                                "tranrecno FROM arledger",
                                "SELECT 'ac', acrecno, clrecno, date, ref, ref2, chqno, \"desc\", "
                                "debit, credit, trantype, tranrecno "
                                "FROM acledger",
                                "SELECT 'cl', clrecno, date, ref, ref2, chqno, \"desc\", debit, "
                                "credit, trantype, tranrecno FROM cledger"}) {
            Query q = db().query(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList cells;
                for (int c = 0; c < q.columnCount(); ++c)
                    cells << q.value(c).toString();
                rows << cells.join(QLatin1Char('|'));
            }
        }
        rows.sort();
        return rows;
    }

    qint64 client = 0, debtor = 0, bill = 0, receipt = 0, creditNote = 0, debitNote = 0,
           transaction = 0;
};

TEST_F(LedgerCheckTest, RebuildGivesTheSameLedgersKeepingOpeningBalancesAndVerifyFindsNothing) {
    // The snapshot is taken before the damage, so equality after the rebuild shows both that the
    // deleted receipt entry came back and that the opening balances were neither lost nor doubled.
    const QStringList before = ledgers();
    db().execute(QStringLiteral("DELETE FROM arledger WHERE trantype='RT'"));
    db().execute(QStringLiteral("UPDATE bill SET error='old news'"));
    const LedgerCheckResult result = check(true, true);
    EXPECT_EQ(ledgers(), before);
    EXPECT_FALSE(result.errorsFound) << result.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(result.lines.last(),
              QStringLiteral("Rebuild and verification process completed. No problems found."));
    EXPECT_EQ(result.message, QStringLiteral("Rebuild and verification process completed"));
    EXPECT_TRUE(result.lines.contains(QStringLiteral("Posting debit note transactions...Done!")));
    EXPECT_TRUE(result.lines.contains(
        QStringLiteral("Verifying billing transaction table...0 errors found")));
    // The text planted above belongs to no present fault, so it must be gone after the run.
    EXPECT_EQ(integer("SELECT count(*) FROM bill WHERE error IS NOT NULL"), 0);
}

TEST_F(LedgerCheckTest, RebuildPostsTheSumOfTheLinesAndLeavesUnassignedDocumentsOut) {
    // The header now says 12001 while the lines still add up to 12000. The second bill has the
    // reference '?', which marks a document without a number.
    db().execute(QStringLiteral("UPDATE bill SET amt=12001"));
    addDocument("bill", debtor, "?", {{billItem("RENT"), "run", 500, account("RENT")}}, 500);
    const LedgerCheckResult verified = check(false, true);
    // The error field keeps 50 characters of the message.
    EXPECT_EQ(text("SELECT error FROM bill WHERE record=:r", {{":r", bill}}),
              std::string("Total of detail amounts does not match header total").substr(0, 50));
    EXPECT_TRUE(verified.errorsFound);
    // As posting does, the rebuild stores the lines' total as the header amount.
    const LedgerCheckResult result = check(true, true);
    EXPECT_EQ(integer("SELECT amt FROM arledger WHERE trantype='BL'"), 12000);
    EXPECT_EQ(integer("SELECT amt FROM bill WHERE record=:r", {{":r", bill}}), 12000);
    // Only BL1 has an entry; the bill of 500 under '?' must not have been posted.
    EXPECT_EQ(integer("SELECT count(*) FROM arledger WHERE trantype='BL'"), 1);
    EXPECT_EQ(integer("SELECT count(*) FROM bill WHERE error IS NOT NULL"), 0);
    EXPECT_FALSE(result.errorsFound) << result.lines.join(QLatin1Char('\n')).toStdString();
    // With verification off the closing line gives no verdict on problems, and it ends in a space
    // that the comparison includes.
    EXPECT_EQ(check(true, false).lines.last(), QStringLiteral("Rebuild process completed. "));
}

// Faults planted in a posted office: verify names the document each one
// touches, and a rebuild clears every one.
TEST_F(LedgerCheckTest, VerifyNamesEachDamagedDocumentAndARebuildMendsIt) {
    // The second debtor has no entries of its own. It is there for the case that moves the receipt
    // to the wrong debtor, and it is added before the clean snapshot is taken.
    const qint64 other = addDebtor(client, "T2", "Tenant Two");
    // These are the beginnings of report lines, up to the name of the ledger. Each case adds one
    // ledger, or two joined by "and" when the document differs from both.
    const QString bl =
        QStringLiteral("  billing BL1 (record %1) differs from its posting in ").arg(bill);
    const QString rt =
        QStringLiteral("  receipt RT1 (record %1) differs from its posting in ").arg(receipt);
    const QString cn = QStringLiteral("  credit note CN1 (record %1) differs from its posting in ")
                           .arg(creditNote);
    const QString dn =
        QStringLiteral("  debit note DN1 (record %1) differs from its posting in ").arg(debitNote);
    const QString ct =
        QStringLiteral("  client transaction CT1 (record %1) differs from its posting in ")
            .arg(transaction);
    const QString ar = QStringLiteral("the debtors' ledger");
    const QString ac = QStringLiteral("the accounts ledger");
    // Several faults are chosen so that coarser checks would miss them. Raising debit and credit
    // of the receipt by one cent each keeps the accounts ledger balanced, moving it to debtor T2
    // keeps every amount, and a second copy of the credit note's row leaves each row correct in
    // itself. Changing a receipt line from 7000 to 7001 alters the document, so both ledgers
    // differ. Raising only the credit note's header to 1001 alters no posting, as those follow the
    // lines, and shows up in the table check instead.
    const struct {
        const char* fault;
        QString line;
    } cases[] = {
        {"UPDATE arledger SET amt=amt+1 WHERE trantype='BL'", bl + ar},
        {"UPDATE cledger SET debit=debit+1 WHERE trantype='CL'", ct + "the clients' ledger"},
        {"UPDATE acledger SET debit=debit+1 WHERE trantype='RT' AND debit<>0; "
         "UPDATE acledger SET credit=credit+1 WHERE trantype='RT' AND credit<>0",
         rt + ac},
        {"UPDATE arledger SET arprecno=(SELECT record FROM ardata WHERE code='T2') "
         "WHERE trantype='RT'",
         rt + ar},
        {"INSERT INTO arledger (arprecno, ref, ref2, chqno, date, amt, trantype, tranrecno) "
         "SELECT arprecno, ref, ref2, chqno, date, amt, trantype, tranrecno FROM arledger "
         "WHERE trantype='CN'",
         cn + ar},
        {"UPDATE acledger SET date='2024-03-16' WHERE trantype='DN' AND debit<>0", dn + ac},
        {"UPDATE acledger SET credit=credit+1 WHERE trantype='BL' AND credit=10000", bl + ac},
        {"UPDATE rctdet SET amt=amt+1", rt + ar + " and " + ac},
        {"UPDATE cn SET amt=amt+1", QStringLiteral("Verifying credit note transaction table...1 "
                                                   "error found")},
        {"UPDATE cltran SET \"desc\"='Gutters'",
         ct + "the clients' ledger and the accounts ledger"},
    };
    const QStringList clean = ledgers();
    for (const auto& c : cases) {
        // Each case is undone before the next.
        Transaction tx(db());
        db().execute(QString::fromLatin1(c.fault));
        // The first run only verifies, so the fault is still in place when it is looked for; the
        // second rebuilds before it verifies and must find nothing left.
        const LedgerCheckResult found = check(false, true);
        EXPECT_TRUE(found.errorsFound) << c.fault;
        EXPECT_TRUE(found.lines.contains(c.line))
            << c.fault << "\n"
            << found.lines.join(QLatin1Char('\n')).toStdString();
        const LedgerCheckResult mended = check(true, true);
        EXPECT_FALSE(mended.errorsFound) << c.fault << "\n"
                                         << mended.lines.join(QLatin1Char('\n')).toStdString();
        // After the rebuild the receipt has to be back with its own debtor. This matters for the
        // case that moved it and holds trivially for the others.
        EXPECT_EQ(integer("SELECT count(*) FROM arledger WHERE arprecno=:d", {{":d", other}}), 0)
            << c.fault;
    }
    // The ledgers equal the first snapshot again only if every case, its rebuild included, was
    // rolled back.
    EXPECT_EQ(ledgers(), clean);
}

TEST_F(LedgerCheckTest, EachInconsistencyIsReportedOnItsLine) {
    // Errors are counted by document and not by fault: a bill with a blank number and a zero
    // amount gives one error, and the blank number is the one stored. A copied bill gives two,
    // since both rows now share a number. Taking one cent off each bill line leaves 11998 against
    // a header of 12000. The cases that set tranrecno to NULL matter because in SQL a NOT IN test
    // against a list holding a NULL is never true, which could silence a search for unposted
    // records.
    const struct {
        const char* mutation;
        const char* line;
        // Null for faults that are reported in a line only, such as orphaned or unposted records;
        // error is then null as well.
        const char* table;  // the row whose error field names the fault, if any
        const char* error;
    } cases[] = {
        {"INSERT INTO acledger (acrecno, debit, credit, trantype) VALUES (1, 123450, 0, 'X')",
         "Checking if accounts ledger is balanced...Difference: 1,234.50", nullptr, nullptr},
        {"DELETE FROM cltran",
         "Checking if creditors' ledger contains orphaned transaction records...Found 1 record",
         nullptr, nullptr},
        {"DELETE FROM bill",
         "Checking if debtors' ledger contains orphaned billing records...Found 1 record", nullptr,
         nullptr},
        {"DELETE FROM rct",
         "Checking if debtors' ledger contains orphaned receipt records...Found 1 record", nullptr,
         nullptr},
        {"DELETE FROM cn",
         "Checking if debtors' ledger contains orphaned credit note records...Found 1 record",
         nullptr, nullptr},
        {"DELETE FROM dn",
         "Checking if debtors' ledger contains orphaned debit note records...Found 1 record",
         nullptr, nullptr},
        {"DELETE FROM cledger WHERE trantype='CL'",
         "Checking if client transaction table contains unposted records in clients' "
         "ledger...Found 1 record",
         nullptr, nullptr},
        {"DELETE FROM acledger WHERE trantype='CL'",
         "Checking if client transaction table contains unposted records in accounts "
         "ledger...Found 1 record",
         nullptr, nullptr},
        {"DELETE FROM arledger WHERE trantype='BL'",
         "Checking if billing transaction table contains unposted records in debtors' "
         "ledger...Found 1 record",
         nullptr, nullptr},
        {"DELETE FROM acledger WHERE trantype='BL'",
         "Checking if billing transaction table contains unposted records in accounts "
         "ledger...Found 1 record",
         nullptr, nullptr},
        // A ledger row that names no document hides no other fault.
        {"UPDATE acledger SET tranrecno=NULL WHERE trantype='BL'",
         "Checking if billing transaction table contains unposted records in accounts "
         "ledger...Found 1 record",
         nullptr, nullptr},
        {"UPDATE arledger SET tranrecno=NULL WHERE trantype='BL'",
         "Checking if debtors' ledger contains orphaned billing records...Found 1 record", nullptr,
         nullptr},
        {"DELETE FROM arledger WHERE trantype='RT'",
         "Checking if receipt transaction table contains unposted records in debtors' "
         "ledger...Found 1 record",
         nullptr, nullptr},
        {"DELETE FROM acledger WHERE trantype='CN'",
         "Checking if credit note transaction table contains unposted records in accounts "
         "ledger...Found 1 record",
         nullptr, nullptr},
        {"DELETE FROM arledger WHERE trantype='DN'",
         "Checking if debit note transaction table contains unposted records in debtors' "
         "ledger...Found 1 record",
         nullptr, nullptr},
        {"UPDATE bill SET arprecno=9999", "Verifying billing transaction table...1 error found",
         "bill", "Invalid debtor's code"},
        {"UPDATE bill SET date='2030-01-01', arprecno=arprecno",
         "Verifying billing transaction table...1 error found", "bill", "Date is not within range"},
        {"UPDATE bill SET ref='', amt=0", "Verifying billing transaction table...1 error found",
         "bill", "bill number is blank"},
        {"INSERT INTO bill (arprecno, ref, date, amt) SELECT arprecno, ref, date, amt FROM bill",
         "Verifying billing transaction table...2 errors found", "bill",
         "Duplicate bill number BL1 found"},
        {"UPDATE bill SET amt=0", "Verifying billing transaction table...1 error found", "bill",
         "Amount is zero"},
        {"UPDATE bill SET amt=-5", "Verifying billing transaction table...1 error found", "bill",
         "Amount is negative"},
        {"DELETE FROM billdet", "Verifying billing transaction table...1 error found", "bill",
         "Details not found"},
        {"UPDATE billdet SET bitemrecno=9999, acrecno=9999",
         "Verifying billing transaction table...1 error found", "bill", "Bill item code not valid"},
        {"UPDATE billdet SET acrecno=9999", "Verifying billing transaction table...1 error found",
         "bill", "Account code not valid"},
        {"UPDATE billdet SET amt=amt-1", "Verifying billing transaction table...1 error found",
         "bill", "Total of detail amounts does not match header total"},
        {"UPDATE rct SET ref=' '", "Verifying receipt transaction table...1 error found", "rct",
         "receipt number is blank"},
        {"INSERT INTO cn (arprecno, ref, date, amt) SELECT arprecno, ref, date, amt FROM cn",
         "Verifying credit note transaction table...2 errors found", "cn",
         "Duplicate credit note number CN1 found"},
        {"UPDATE dn SET \"int\"=0", "Verifying debit note transaction table...1 error found", "dn",
         "Bill item code not valid"},
        {"UPDATE cltran SET clrecno=9999", "Verifying client transaction table...1 error found",
         "cltran", "Invalid client code"},
        {"UPDATE cltran SET ref=''", "Verifying client transaction table...1 error found", "cltran",
         "reference is blank"},
        {"UPDATE cltran SET acrecno=9999", "Verifying client transaction table...1 error found",
         "cltran", "Invalid account code"},
        {"UPDATE cltran SET debit=-1", "Verifying client transaction table...1 error found",
         "cltran", "Debit amount is negative"},
        {"UPDATE cltran SET credit=-1", "Verifying client transaction table...1 error found",
         "cltran", "Credit amount is negative"},
        {"UPDATE cltran SET debit=0", "Verifying client transaction table...1 error found",
         "cltran", "Both debit and credit amounts are zeroes"},
    };
    for (const auto& c : cases) {
        // Each case is undone before the next.
        Transaction tx(db());
        db().execute(QString::fromLatin1(c.mutation));
        // Rebuilding stays off, because it would post the documents again and remove some of the
        // faults before they were looked for.
        const LedgerCheckResult result = check(false, true);
        // Only the presence of the expected line is asked for, since one fault can show in several
        // checks: a deleted bill, for instance, also leaves its rows in the accounts ledger
        // behind.
        EXPECT_TRUE(result.lines.contains(QString::fromLatin1(c.line)))
            << c.mutation << "\n"
            << result.lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(result.errorsFound) << c.mutation;
        EXPECT_EQ(result.lines.last(),
                  QStringLiteral("Verification process completed. ERRORS encountered."));
        if (c.table) {
            // The lowest record is the document the fixture made, so in the duplicate cases this
            // reads the original and not its copy. The expected text is cut to 50 characters like
            // the stored one.
            EXPECT_EQ(text(QStringLiteral("SELECT error FROM %1 ORDER BY record LIMIT 1")
                               .arg(QLatin1String(c.table))),
                      std::string(c.error).substr(0, 50))
                << c.mutation;
        }
    }
}

TEST_F(LedgerCheckTest, NeitherOptionIsRefused) {
    // With both options off there is nothing to run, and the caller gets a Refusal instead of a
    // result that would look like a check without problems.
    EXPECT_THROW(check(false, false), Refusal);
}

}  // namespace
