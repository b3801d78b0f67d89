/*
 * Checks the entries that posting writes to the general, debtor and client ledgers for documents,
 * client transactions, opening balances and balances brought forward. Each test inserts its source
 * rows, calls one posting function and compares the ledger rows, read back by transaction type and
 * source record, with literal expectations. Debits must equal credits, the last entry being the
 * control or contra account. Other tests cover removal before reposting, failures that must leave
 * nothing behind, and numbering, which posts a document as it gives it its number.
 */
#include "DataDirFixture.h"

#include "data/DbError.h"
#include "data/LedgerPosting.h"
#include "data/OpeningBalancePosting.h"
#include "data/Refusal.h"
#include "data/Transaction.h"

#include <tuple>

namespace {

// (account, debit cents, credit cents, ref2) and (amount cents, ref2), in entry order.
using AcRow = std::tuple<qint64, qint64, qint64, std::string>;
using ArRow = std::tuple<qint64, std::string>;

// Gives each test one client and one debtor of that client, since ledger entries name the client
// even when the document belongs to the debtor.
class PostingTest : public DataDirFixture {
  protected:
    void SetUp() override {
        // The base must run first: it prepares the data that addClient and addDebtor write to.
        DataDirFixture::SetUp();
        client = addClient("OWNER");
        debtor = addDebtor(client, "T1", "Tenant One");
    }

    // Opening balances belong to no document, so their entries are read with tranrecno 0. The
    // order by record makes back() the control or contra entry.
    std::vector<AcRow> acledger(const QString& trantype, qint64 tranrecno) {
        Query q = db().query(QStringLiteral("SELECT acrecno, debit, credit, ref2 FROM acledger "
                                            "WHERE trantype=:t AND tranrecno=:r ORDER BY record"),
                             {{":t", trantype}, {":r", tranrecno}});
        std::vector<AcRow> rows;
        while (q.next()) {
            rows.emplace_back(q.integer(0), q.integer(1), q.integer(2), q.text(3).toStdString());
        }
        return rows;
    }

    // Amounts are signed here, unlike the two columns of acledger: a bill is positive, a receipt
    // negative.
    std::vector<ArRow> arledger(const QString& trantype, qint64 tranrecno) {
        Query q = db().query(QStringLiteral("SELECT amt, ref2 FROM arledger "
                                            "WHERE trantype=:t AND tranrecno=:r ORDER BY record"),
                             {{":t", trantype}, {":r", tranrecno}});
        std::vector<ArRow> rows;
        while (q.next())
            rows.emplace_back(q.integer(0), q.text(1).toStdString());
        return rows;
    }

    qint64 count(const QString& table) {
        return integer(QStringLiteral("SELECT count(*) FROM %1").arg(table));
    }

    qint64 client = 0;
    qint64 debtor = 0;
};

// Adds the second field of AcRow, the debit; sumCredit below adds the third.
qint64 sumDebit(const std::vector<AcRow>& rows) {
    qint64 total = 0;
    for (const AcRow& r : rows)
        total += std::get<1>(r);
    return total;
}

qint64 sumCredit(const std::vector<AcRow>& rows) {
    qint64 total = 0;
    for (const AcRow& r : rows)
        total += std::get<2>(r);
    return total;
}

TEST_F(PostingTest, DocumentsPostCountedLinesAgainstTheDebtorsControlAccount) {
    const qint64 dr = account("DR"), rent = account("RENT"), serv = account("SERV");
    const qint64 bank = account("BANK"), inte = account("INTE"), cnadj = account("CNADJ");
    // The vectors hold the complete expected rows, so an extra entry fails a case just as a
    // missing one does.
    struct Case {
        const char* name;
        DocumentKind kind;
        bool interest;
        std::vector<Line> lines;
        std::vector<AcRow> acledger;
        std::vector<ArRow> arledger;
        qint64 total;
    };
    // Which lines count depends on the kind. A bill or plain debit note skips lines whose first
    // field is 0: 10000 + 5000 gives 15000 without the 2000. An interest charge counts them, 120 +
    // 80 = 200. A receipt skips the line with no text, so 3000 + 2000 gives 5000 without the 500.
    // Bills and interest charges make one debtor row for the total, the receipt one for each
    // counted line.
    const std::vector<Case> cases = {
        {"bill",
         DocumentKind::Bill,
         false,
         {{1, "Rent", 10000, rent}, {2, "Service", 5000, serv}, {0, "No item", 2000, rent}},
         {{rent, 0, 10000, "HDR2"}, {serv, 0, 5000, "HDR2"}, {dr, 15000, 0, "HDR2"}},
         {{15000, "HDR2"}},
         15000},
        {"debit note",
         DocumentKind::DebitNote,
         false,
         {{3, "Repairs", 3000, serv}, {0, "No item", 999, serv}},
         {{serv, 0, 3000, "Repairs"}, {dr, 3000, 0, "HDR2"}},
         {{3000, "Repairs"}},
         3000},
        {"interest charge",
         DocumentKind::DebitNote,
         true,
         {{0, "BL00001", 120, inte}, {0, "BL00002", 80, inte}},
         {{inte, 0, 120, "HDR2"}, {inte, 0, 80, "HDR2"}, {dr, 200, 0, "HDR2"}},
         {{200, "HDR2"}},
         200},
        {"receipt of two bills",
         DocumentKind::Receipt,
         false,
         {{0, "BL00001", 3000, bank}, {0, "BL00002", 2000, bank}, {0, "", 500, bank}},
         {{bank, 3000, 0, "BL00001"}, {bank, 2000, 0, "BL00002"}, {dr, 0, 5000, "HDR2"}},
         {{-3000, "BL00001"}, {-2000, "BL00002"}},
         5000},
        {"credit note",
         DocumentKind::CreditNote,
         false,
         {{0, "BL00001", 1500, cnadj}},
         {{cnadj, 1500, 0, "BL00001"}, {dr, 0, 1500, "HDR2"}},
         {{-1500, "BL00001"}},
         1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QString::fromLatin1(documentTables(c.kind).header);
        const qint64 doc = addDocument(table, debtor, "N1", c.lines);
        // The flag must be set before posting, which reads it to choose between the rules for
        // plain and interest debit notes.
        if (c.interest)
            db().execute("UPDATE dn SET \"int\"=1 WHERE record=:r", {{":r", doc}});

        EXPECT_EQ(postDocument(db(), c.kind, doc).cents(), c.total);

        const QString type = tranTypeCode(c.kind);
        const std::vector<AcRow> ac = acledger(type, doc);
        EXPECT_EQ(ac, c.acledger);
        // Compares what was really posted, so an unbalanced set of entries fails even if the
        // expected rows were mistyped in the same way.
        EXPECT_EQ(sumDebit(ac), sumCredit(ac));
        EXPECT_EQ(arledger(type, doc), c.arledger);
        // Posting also stores the counted total in the document's header; addDocument was given no
        // amount.
        EXPECT_EQ(
            integer(QStringLiteral("SELECT amt FROM %1 WHERE record=:r").arg(table), {{":r", doc}}),
            c.total);
        // Joins the shared columns into one text; a single distinct value means that the line
        // entries and the control entry agree in all of them.
        EXPECT_EQ(integer("SELECT count(DISTINCT ref || date || chqno || clrecno || \"desc\") "
                          "FROM acledger WHERE trantype=:t AND tranrecno=:r",
                          {{":t", type}, {":r", doc}}),
                  1);
        // One entry is enough here, as the count above has shown them alike.
        EXPECT_EQ(text("SELECT ref || '|' || date || '|' || chqno || '|' || clrecno || '|' || "
                       "\"desc\" FROM acledger WHERE trantype=:t AND tranrecno=:r",
                       {{":t", type}, {":r", doc}}),
                  "N1|2024-03-15|CHQ7|" + std::to_string(client) + "|Tenant One");
        // The debtor ledger names the debtor in arprecno, where the general ledger names the
        // client in clrecno.
        EXPECT_EQ(text("SELECT DISTINCT ref || '|' || date || '|' || chqno || '|' || arprecno "
                       "FROM arledger WHERE trantype=:t AND tranrecno=:r",
                       {{":t", type}, {":r", doc}}),
                  "N1|2024-03-15|CHQ7|" + std::to_string(debtor));
    }
}

TEST_F(PostingTest, AnInterestDebitNoteStoresItsEmptyReferencesAsNull) {
    // The line has an empty text and still counts, as this is interest; in a receipt such a line
    // is skipped.
    const qint64 doc = addDocument("dn", debtor, "DN9", {{0, "", 120, account("INTE")}});
    db().execute("UPDATE dn SET \"int\"=1, ref2=NULL, chqno=NULL WHERE record=:r", {{":r", doc}});
    postDocument(db(), DocumentKind::DebitNote, doc);
    const SqlParams entries{{":r", doc}};
    // Establishes that there are two entries, interest and control, so that the same number below
    // means both hold NULL and not an empty string.
    EXPECT_EQ(
        integer("SELECT count(*) FROM acledger WHERE trantype='DN' AND tranrecno=:r", entries), 2);
    EXPECT_EQ(integer("SELECT count(*) FROM acledger WHERE trantype='DN' AND tranrecno=:r "
                      "AND ref2 IS NULL AND chqno IS NULL",
                      entries),
              2);
    EXPECT_EQ(integer("SELECT count(*) FROM arledger WHERE trantype='DN' AND tranrecno=:r "
                      "AND ref2 IS NULL AND chqno IS NULL",
                      entries),
              1);
}

TEST_F(PostingTest, ControlEntriesFallBackTo999WithoutAControlAccount) {
    // Takes the type from the control accounts but leaves their codes, which shows that posting
    // finds them by actype.
    db().execute("UPDATE account SET actype='IN' WHERE actype IN ('DR', 'CL')");
    const qint64 bill = addDocument("bill", debtor, "BL1", {{1, "Rent", 10000, account("RENT")}});
    postDocument(db(), DocumentKind::Bill, bill);
    EXPECT_EQ(std::get<0>(acledger("BL", bill).back()), 999);

    // The client transaction looks up the other control type, CL, and needs its own check of the
    // fallback.
    const qint64 tran = insert(
        "INSERT INTO cltran (clrecno, date, acrecno, debit, credit) "
        "VALUES (:c, '2024-03-15', :a, 0, 8000)",
        {{":c", client}, {":a", account("BANK")}});
    postClientTransaction(db(), tran);
    EXPECT_EQ(std::get<0>(acledger("CL", tran).back()), 999);
}

TEST_F(PostingTest, ChangingADocumentReplacesItsEntries) {
    const qint64 rent = account("RENT");
    // A second bill of the same debtor, posted first, shows that removal is limited to one
    // document.
    const qint64 other = addDocument("bill", debtor, "BL1", {{1, "Rent", 4000, rent}});
    const qint64 bill = addDocument("bill", debtor, "BL2", {{1, "Rent", 10000, rent}});
    postDocument(db(), DocumentKind::Bill, other);
    postDocument(db(), DocumentKind::Bill, bill);

    // Removes the detail lines as well as the entries of both ledgers, but leaves the header. New
    // lines must therefore be added before the bill is posted again.
    removeDocumentEntries(db(), DocumentKind::Bill, bill);
    EXPECT_EQ(integer("SELECT count(*) FROM billdet WHERE tranrecno=:r", {{":r", bill}}), 0);
    EXPECT_TRUE(acledger("BL", bill).empty());
    EXPECT_TRUE(arledger("BL", bill).empty());

    addLine("bill", bill, {1, "Rent", 12000, rent});
    postDocument(db(), DocumentKind::Bill, bill);
    // One row of 12000, not 10000 beside it: the old amount is gone rather than corrected by a
    // second entry.
    EXPECT_EQ(arledger("BL", bill), (std::vector<ArRow>{{12000, "HDR2"}}));
    EXPECT_EQ(acledger("BL", bill).size(), 2u);
    EXPECT_EQ(arledger("BL", other), (std::vector<ArRow>{{4000, "HDR2"}}));
    EXPECT_EQ(acledger("BL", other).size(), 2u);
}

TEST_F(PostingTest, AFailedPostingLeavesNoEntries) {
    const qint64 bill = addDocument("bill", debtor, "BL1", {{1, "Rent", 10000, account("RENT")}});
    // With the debtor ledger out of reach the posting must fail, and whatever it had written by
    // then has to be undone.
    db().execute("ALTER TABLE arledger RENAME TO arledger_away");
    EXPECT_THROW(postDocument(db(), DocumentKind::Bill, bill), DbError);
    EXPECT_EQ(count("acledger"), 0);
    // The header's amount is part of the same undoing: it must not show 10000 for a bill without
    // entries.
    EXPECT_EQ(integer("SELECT amt FROM bill WHERE record=:r", {{":r", bill}}), 0);

    // The debtor ledger is still renamed, so a Refusal instead of a DbError means that the absent
    // document is noticed before that table is used.
    EXPECT_THROW(postDocument(db(), DocumentKind::Receipt, 4242), Refusal);
}

// Posting that leaves its undoing to the caller's transaction refuses to run
// outside one, rather than leave half a document posted on a failure.
TEST_F(PostingTest, PostingWithinACallersTransactionNeedsOne) {
    const qint64 bill = addDocument("bill", debtor, "?", {{1, "Rent", 10000, account("RENT")}});
    EXPECT_THROW(postRunDocumentOnNumbering(db(), DocumentKind::Bill, bill, "BL9"), DbError);
    EXPECT_THROW(postDocumentWithin(db(), DocumentKind::Bill, bill), DbError);
    // The number is not kept either, so the bill can still be numbered by the call below.
    EXPECT_EQ(text("SELECT ref FROM bill WHERE record=:r", {{":r", bill}}), "?");
    EXPECT_EQ(count("acledger"), 0);
    {
        // The same call now succeeds, and the given number BL9 is used. The commit is the caller's
        // task; the posting function does not end the transaction.
        Transaction tx(db());
        EXPECT_EQ(postRunDocumentOnNumbering(db(), DocumentKind::Bill, bill, "BL9").toStdString(),
                  "BL9");
        tx.commit();
    }
    // One entry for the rent and one for the control account, so the two refused calls added none.
    EXPECT_EQ(count("acledger"), 2);
}

TEST_F(PostingTest, RunDocumentsArePostedWhenNumbered) {
    const qint64 dr = account("DR"), rent = account("RENT"), inte = account("INTE");
    struct Case {
        DocumentKind kind;
        std::vector<Line> lines;
        qint64 amount;
        const char* number;
        qint64 account;
    };
    // The numbers are the first of each series. The debit note's lines have 0 as first field and
    // still count, 60 + 40 = 100, as for interest.
    const std::vector<Case> cases = {
        {DocumentKind::Bill, {{1, "01/03/2024-31/03/2024", 15000, rent}}, 15000, "BL00001", rent},
        {DocumentKind::DebitNote,
         {{0, "BL00001", 60, inte}, {0, "BL00002", 40, inte}},
         100,
         "DN00001",
         inte},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QString table = QString::fromLatin1(documentTables(c.kind).header);
        // A "?" as reference marks a document that waits for its number; the amount is already in
        // the header, unlike in the tests above.
        const qint64 doc = addDocument(table, debtor, "?", c.lines, c.amount);

        EXPECT_EQ(postRunDocumentOnNumbering(db(), c.kind, doc).toStdString(), c.number);

        std::vector<AcRow> expected;
        // One credit for each line in line order, then the control entry for the whole amount. All
        // carry the header's second reference, not the line text.
        for (const Line& l : c.lines)
            expected.emplace_back(c.account, 0, l.cents, "HDR2");
        expected.emplace_back(dr, c.amount, 0, "HDR2");
        const QString type = tranTypeCode(c.kind);
        EXPECT_EQ(acledger(type, doc), expected);
        EXPECT_EQ(arledger(type, doc), (std::vector<ArRow>{{c.amount, "HDR2"}}));
        EXPECT_EQ(
            text(QStringLiteral("SELECT ref FROM %1 WHERE record=:r").arg(table), {{":r", doc}}),
            c.number);
        // The entries must show the new number, so the reference is set before or together with
        // the posting and no "?" reaches the ledger.
        EXPECT_EQ(text("SELECT DISTINCT ref FROM acledger WHERE tranrecno=:r AND trantype=:t",
                       {{":r", doc}, {":t", type}}),
                  c.number);

        // A document that has its number is refused, which keeps a repeated run from posting it
        // twice.
        EXPECT_THROW(postRunDocumentOnNumbering(db(), c.kind, doc), Refusal);
        EXPECT_EQ(acledger(type, doc).size(), expected.size());
    }
    // Still 2 after one success and one refusal for each kind, so a refused call uses up no
    // number.
    EXPECT_EQ(integer("SELECT billnextno FROM prefer"), 2);
    EXPECT_EQ(integer("SELECT dnnextno FROM prefer"), 2);
    EXPECT_THROW(postRunDocumentOnNumbering(db(), DocumentKind::Receipt, 1), Refusal);
}

TEST_F(PostingTest, ClientTransactionsMirrorTheAccountOnTheClientSide) {
    const qint64 bank = account("BANK"), cl = account("CL");
    // The last two fields are the amounts expected in cledger, which has the same side as the
    // control entry.
    struct Case {
        qint64 debit;
        qint64 credit;
        std::vector<AcRow> acledger;
        qint64 ledgerDebit;
        qint64 ledgerCredit;
    };
    // A credit of 8000 on the bank becomes a debit of 8000 on the clients' control account and in
    // the client's ledger; a debit of 12000 turns round in the same way.
    const std::vector<Case> cases = {
        {0, 8000, {{bank, 0, 8000, "R2"}, {cl, 8000, 0, "R2"}}, 8000, 0},
        {12000, 0, {{bank, 12000, 0, "R2"}, {cl, 0, 12000, "R2"}}, 0, 12000},
    };
    for (const Case& c : cases) {
        // The debit tells the two cases apart in a failure message: 0 or 12000.
        SCOPED_TRACE(c.debit);
        const qint64 tran = insert(
            "INSERT INTO cltran (clrecno, date, ref, ref2, chqno, \"desc\", acrecno, debit, "
            "credit) "
            "VALUES (:c, '2024-04-02', 'CT1', 'R2', 'Q9', 'Fees', :a, :dr, :cr)",
            {{":c", client}, {":a", bank}, {":dr", c.debit}, {":cr", c.credit}});

        postClientTransaction(db(), tran);

        EXPECT_EQ(acledger("CL", tran), c.acledger);
        EXPECT_EQ(text("SELECT DISTINCT ref || ref2 || chqno || \"desc\" || date || clrecno "
                       "FROM acledger WHERE trantype='CL' AND tranrecno=:r",
                       {{":r", tran}}),
                  "CT1R2Q9Fees2024-04-02" + std::to_string(client));
        // Joins the amounts and the copied fields into one text, so one comparison covers the
        // whole client ledger row.
        EXPECT_EQ(text("SELECT debit || '/' || credit || '/' || clrecno || '/' || ref || ref2 || "
                       "chqno || \"desc\" || date FROM cledger WHERE tranrecno=:r",
                       {{":r", tran}}),
                  std::to_string(c.ledgerDebit) + "/" + std::to_string(c.ledgerCredit) + "/" +
                      std::to_string(client) + "/CT1R2Q9Fees2024-04-02");

        // Must clear both ledgers; if one kept its rows, they would no longer agree about the
        // client.
        removeClientTransactionEntries(db(), tran);
        EXPECT_TRUE(acledger("CL", tran).empty());
        EXPECT_EQ(integer("SELECT count(*) FROM cledger WHERE tranrecno=:r", {{":r", tran}}), 0);
    }
}

TEST_F(PostingTest, ClientOpeningBalancesReplaceEarlierOnesAndOffsetTheirTotal) {
    const qint64 second = addClient("OTHER");
    const QDate formDate(2024, 1, 1);
    // Each row has its own date, and both differ from formDate, which only the contra entry should
    // take.
    const std::vector<OpeningBalance> rows = {
        {client, "OB1", QDate(2023, 12, 31), Money::fromCents(5000)},
        {second, "OB2", QDate(2023, 12, 30), Money::fromCents(-30000)},
    };
    postClientOpeningBalances(db(), rows, formDate);
    // The second, equal call must replace the first: had it added to it, each list below would be
    // twice as long.
    postClientOpeningBalances(db(), rows, formDate);

    const qint64 cl = account("CL"), ob = account("OBCTRL");
    // 5000 - 30000 gives -25000, so the contra is a debit of 25000 and both sides come to 30000.
    EXPECT_EQ(acledger("CLOB", 0),
              (std::vector<AcRow>{{cl, 5000, 0, ""}, {cl, 0, 30000, ""}, {ob, 25000, 0, ""}}));
    EXPECT_EQ(joined(db(),
                     "SELECT clrecno || ':' || ref || ':' || date || ':' || debit || ':' || credit "
                     "FROM cledger WHERE trantype='CLOB' ORDER BY record",
                     {}, QStringLiteral(" "))
                  .toStdString(),
              std::to_string(client) + ":OB1:2023-12-31:5000:0 " + std::to_string(second) +
                  ":OB2:2023-12-30:0:30000");
    // The contra belongs to no single client, hence clrecno 0, and it takes the form's date and
    // not that of a row.
    EXPECT_EQ(text("SELECT clrecno || ':' || ref || ':' || date || ':' || \"desc\" FROM acledger "
                   "WHERE acrecno=:ob",
                   {{":ob", ob}}),
              "0:OBCONTRA:2024-01-01:Opening Balance");
}

TEST_F(PostingTest, DebtorOpeningBalancesPostToTheDebtorsLedger) {
    postDebtorOpeningBalances(db(),
                              {{debtor, "OB1", QDate(2023, 12, 31), Money::fromCents(10000)},
                               {debtor, "OB2", QDate(2023, 12, 31), Money::fromCents(-3000)}},
                              QDate(2024, 1, 1));

    const qint64 dr = account("DR"), ob = account("OBCTRL");
    // Both rows are for one debtor and stay separate, with their signs. Only the contra works with
    // the net: 10000 - 3000 = 7000, a credit.
    EXPECT_EQ(arledger("DROB", 0), (std::vector<ArRow>{{10000, ""}, {-3000, ""}}));
    EXPECT_EQ(acledger("DROB", 0),
              (std::vector<AcRow>{{dr, 10000, 0, ""}, {dr, 0, 3000, ""}, {ob, 0, 7000, ""}}));
    // The control entries name the debtor's client; the contra is on another account and is not
    // counted.
    EXPECT_EQ(integer("SELECT count(*) FROM acledger WHERE acrecno=:dr AND clrecno=:c",
                      {{":dr", dr}, {":c", client}}),
              2);
}

TEST_F(PostingTest, BroughtForwardBalancesPostAgainstTheOpeningBalanceAccount) {
    const qint64 dr = account("DR"), ob = account("OBCTRL");
    struct Case {
        qint64 balance;
        std::vector<AcRow> acledger;
    };
    // A zero balance posts nothing at all, not a pair of zero entries. A negative one swaps the
    // sides: -2000 credits the debtors' control account and debits the opening balance account.
    const std::vector<Case> cases = {
        {0, {}},
        {15000, {{dr, 15000, 0, ""}, {ob, 0, 15000, ""}}},
        {-2000, {{dr, 0, 2000, ""}, {ob, 2000, 0, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        // All the cases share type DROB and tranrecno 0, so rows left from one case would be read
        // in the next.
        db().execute("DELETE FROM arledger; DELETE FROM acledger;");
        postBroughtForward(db(),
                           {debtor, "*B/FORWARD*", QDate(2024, 1, 1), Money::fromCents(c.balance)});
        EXPECT_EQ(acledger("DROB", 0), c.acledger);
        // A zero case expects no row, rather than one row with amount 0.
        const std::vector<ArRow> ar =
            c.balance ? std::vector<ArRow>{{c.balance, ""}} : std::vector<ArRow>{};
        EXPECT_EQ(arledger("DROB", 0), ar);
    }
    // Reads what the last case, -2000, left behind. The description here is the debtor's name,
    // where opening balances of clients have a fixed text on their contra.
    EXPECT_EQ(text("SELECT DISTINCT clrecno || ':' || \"desc\" || ':' || ref || ':' || date "
                   "FROM acledger"),
              std::to_string(client) + ":Tenant One:*B/FORWARD*:2024-01-01");
}

}  // namespace
