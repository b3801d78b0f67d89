/*
 * Checks that closing a list of opening balances writes them to the ledgers together with one
 * contra entry that brings debits and credits level. The ledger cases fill a list, close it and
 * read the rows back by SQL. A second list built on the same database then shows what was stored
 * and what a further close does. The last case tries the entry rules on single values, without a
 * list.
 */
#include "tests/core/DocumentFixture.h"

#include "debtors/OpeningBalanceList.h"

namespace {

class OpeningBalanceTest : public DocumentFixture {
  protected:
    // (account, clrecno, debit, credit, ref) of the accounts ledger for a type.
    using Entry = std::tuple<qint64, qint64, qint64, qint64, std::string>;

    // Rows come in record order, so the expected vectors also fix the order of the entries, with
    // the contra last.
    std::vector<Entry> accounts(const QString& type) {
        Query q = db().query(
            "SELECT acrecno, clrecno, debit, credit, ref FROM acledger "
            "WHERE trantype=:t ORDER BY record",
            {{":t", type}});
        std::vector<Entry> rows;
        while (q.next()) {
            rows.emplace_back(q.integer(0), q.integer(1), q.integer(2), q.integer(3),
                              q.text(4).toStdString());
        }
        return rows;
    }

    OpeningRow row(qint64 recno, const QString& ref, qint64 amt) {
        return {.recno = recno, .ref = ref, .date = QDate(2023, 12, 31), .amount = cents(amt)};
    }

    // One day later than the date in row(), so a test can tell which of the two dates an entry
    // took.
    const QDate contra{2024, 1, 1};
};

TEST_F(OpeningBalanceTest, ClientBalancesWithAPositiveTotal) {
    const qint64 other = addClient("OTHER");
    OpeningBalanceList list(db(), OpeningKind::Client);
    list.add(row(client, "OB1", 10000));
    list.add(row(other, "OB2", -3000));
    EXPECT_TRUE(list.close(db(), contra));

    const qint64 cl = account("CL"), ob = account("OBCTRL");
    // A positive amount is a debit and a negative one a credit. 10000 - 3000 leaves 7000, which
    // the contra credits with client 0: 10000 = 3000 + 7000.
    EXPECT_EQ(accounts("CLOB"), (std::vector<Entry>{{cl, client, 10000, 0, "OB1"},
                                                    {cl, other, 0, 3000, "OB2"},
                                                    {ob, 0, 0, 7000, "OBCONTRA"}}));
    // The credits stay at 3000, so the contra of 7000 has no row in the client ledger.
    EXPECT_EQ(integer("SELECT sum(debit) FROM cledger WHERE trantype='CLOB'"), 10000);
    EXPECT_EQ(integer("SELECT sum(credit) FROM cledger WHERE trantype='CLOB'"), 3000);
    EXPECT_EQ(text("SELECT date FROM acledger WHERE ref='OBCONTRA'"), "2024-01-01");

    OpeningBalanceList reread(db(), OpeningKind::Client);
    ASSERT_EQ(reread.rows().size(), 2u);
    EXPECT_EQ(reread.total(), cents(7000));
    EXPECT_FALSE(reread.close(db(), contra));  // unchanged: nothing rewritten
    EXPECT_EQ(count("acledger WHERE trantype='CLOB'"), 3);
}

TEST_F(OpeningBalanceTest, DebtorBalancesWithANegativeTotalAndAnEmptiedList) {
    OpeningBalanceList list(db(), OpeningKind::Debtor);
    list.add(row(debtor, "OB1", -5000));
    list.close(db(), contra);
    const qint64 dr = account("DR"), ob = account("OBCTRL");
    // The control entry carries the debtor's client, not the debtor. The total is -5000, so here
    // the contra is a debit.
    EXPECT_EQ(accounts("DROB"),
              (std::vector<Entry>{{dr, client, 0, 5000, "OB1"}, {ob, 0, 5000, 0, "OBCONTRA"}}));
    EXPECT_EQ(integer("SELECT amt FROM arledger WHERE trantype='DROB'"), -5000);

    OpeningBalanceList again(db(), OpeningKind::Debtor);
    // Stops the test on an empty list, before rows()[0] is read.
    ASSERT_EQ(again.rows().size(), 1u);
    EXPECT_EQ(again.rows()[0].code, "T1");
    // Closing an emptied list counts as a change and must take the old contra away too.
    again.remove(0);
    EXPECT_TRUE(again.close(db(), contra));
    EXPECT_EQ(count("arledger WHERE trantype='DROB'"), 0);
    EXPECT_EQ(count("acledger WHERE trantype='DROB'"), 0);
}

TEST_F(OpeningBalanceTest, EntryRules) {
    EXPECT_EQ(checkOpeningCode(db(), OpeningKind::Debtor, "T1").name, "Tenant One");
    // T1 is a debtor's code, so the same text fails as a client's.
    EXPECT_EQ(checkOpeningCode(db(), OpeningKind::Client, "T1").problem, "Code is not valid");
    EXPECT_EQ(checkOpeningCode(db(), OpeningKind::Client, "").problem, "Field cannot be blank");
    EXPECT_EQ(openingRefProblem(" "), "Field cannot be blank");
    EXPECT_EQ(openingDateProblem(QDate()), "Data cannot be blank");
    EXPECT_EQ(openingAmountProblem(openingAmount(std::nullopt)), "Amount cannot be zero");
    EXPECT_EQ(newOpeningRow(kProgramDate).ref, "*Change Me*");
    EXPECT_EQ(defaultContraDate(kProgramDate), QDate(2024, 1, 1));
}

}  // namespace
