/*
 * Checks that a client transaction is stored as one cledger entry and two acledger entries, and
 * that those rows follow it when it is changed or deleted. The cases build an unsaved transaction,
 * hand it to the save, load and delete functions, and use the record number that saving returns to
 * read the entries back. Refused input is tried both on the field checks, which answer with a
 * text, and on saving itself, which throws Refusal and must leave the tables empty.
 */
#include "tests/core/DocumentFixture.h"

#include "clients/ClientTransaction.h"

namespace {

class ClientTransactionTest : public DocumentFixture {
  protected:
    // (ledger, account, debit, credit): cledger rows have account 0.
    using Entry = std::tuple<std::string, qint64, qint64, qint64>;

    // Lists the cledger rows before the acledger rows, each in record order, so an expected list
    // must name them in the order they were stored. Filtering on trantype keeps out entries of
    // another type that carry the same tranrecno.
    std::vector<Entry> entries(qint64 record) {
        std::vector<Entry> rows;
        Query c = db().query(
            "SELECT debit, credit FROM cledger WHERE trantype='CL' AND "
            "tranrecno=:r ORDER BY record",
            {{":r", record}});
        while (c.next())
            rows.emplace_back("cledger", 0, c.integer(0), c.integer(1));
        Query a = db().query(
            "SELECT acrecno, debit, credit FROM acledger WHERE trantype='CL' AND "
            "tranrecno=:r ORDER BY record",
            {{":r", record}});
        while (a.next())
            rows.emplace_back("acledger", a.integer(0), a.integer(1), a.integer(2));
        return rows;
    }

    // Takes both sides in cents and saves nothing; each call gives a fresh transaction on the BANK
    // account.
    ClientTransaction transaction(qint64 debit, qint64 credit) {
        ClientTransaction t = newClientTransaction(kProgramDate, client, account("BANK"));
        t.debit = cents(debit);
        t.credit = cents(credit);
        return t;
    }
};

// A debit of 15000 cents debits BANK and credits CL in acledger, and cledger is credited too, so
// the cledger row has the same side as the CL row. A credit of 8000 turns all three round. Either
// way the two acledger rows cancel out.
TEST_F(ClientTransactionTest, SidesOfTheThreeEntries) {
    const qint64 bank = account("BANK"), cl = account("CL");
    struct Case {
        const char* name;
        qint64 debit;
        qint64 credit;
        std::vector<Entry> entries;
    };
    const std::vector<Case> cases = {
        {"debit",
         15000,
         0,
         {{"cledger", 0, 0, 15000}, {"acledger", bank, 15000, 0}, {"acledger", cl, 0, 15000}}},
        {"credit",
         0,
         8000,
         {{"cledger", 0, 8000, 0}, {"acledger", bank, 0, 8000}, {"acledger", cl, 8000, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 record = saveClientTransaction(db(), transaction(c.debit, c.credit));
        EXPECT_EQ(entries(record), c.entries);
    }
    const std::vector<ClientTransactionRow> rows = listClientTransactions(db());
    ASSERT_EQ(rows.size(), 2u);
    // The second row is the credit case, and its amount is listed as a positive 80.00.
    EXPECT_EQ(rows[1].amount, cents(8000));
    EXPECT_EQ(rows[1].clientName, "OWNER Estates");
}

TEST_F(ClientTransactionTest, ChangeLeavesOneSetAndDeleteRemovesIt) {
    const qint64 record = saveClientTransaction(db(), transaction(15000, 0));
    // A second transaction that is never touched, to show that the change and the deletion reach
    // only the entries of the first.
    const qint64 other = saveClientTransaction(db(), transaction(100, 0));
    ClientTransaction t = loadClientTransaction(db(), record);
    EXPECT_EQ(t.ref, "*Change*");
    // Entering a credit clears the debit: the loaded 150.00 becomes zero, so the transaction never
    // holds both sides. Saving it then keeps its record number and replaces the old entries
    // instead of adding three more.
    enterCredit(t, cents(5000));
    EXPECT_EQ(t.debit, Money());
    EXPECT_EQ(saveClientTransaction(db(), t), record);
    const qint64 bank = account("BANK"), cl = account("CL");
    EXPECT_EQ(entries(record), (std::vector<Entry>{{"cledger", 0, 5000, 0},
                                                   {"acledger", bank, 0, 5000},
                                                   {"acledger", cl, 5000, 0}}));
    deleteClientTransaction(db(), record);
    EXPECT_TRUE(entries(record).empty());
    EXPECT_EQ(count("cltran WHERE record=:r", {{":r", record}}), 0);
    EXPECT_EQ(entries(other).size(), 3u);
    EXPECT_EQ(accountsImbalance(), 0);
}

TEST_F(ClientTransactionTest, UnknownCodesAndBadFieldsAreRefused) {
    EXPECT_EQ(checkTransactionClient(db(), "NOPE").problem, "Code is not valid");
    EXPECT_EQ(checkTransactionAccount(db(), "NOPE").problem, "Code is not valid");
    EXPECT_EQ(checkTransactionAccount(db(), "CL").problem,
              "Account code cannot be of control types");
    EXPECT_EQ(transactionDateProblem(db(), QDate()), "Date cannot be blank");
    EXPECT_EQ(transactionDateProblem(db(), QDate(2023, 12, 31)),
              "Date is not within the allowed date range");
    EXPECT_EQ(transactionAmountProblem(cents(-1)), "Field cannot be negative");

    // A record number of -1 has not come through the code checks above, so saving has to refuse it
    // by itself. The transaction is built anew before the second try so that the account is its
    // only bad field.
    ClientTransaction t = transaction(100, 0);
    t.client = -1;
    EXPECT_THROW(saveClientTransaction(db(), t), Refusal);
    t = transaction(100, 0);
    t.account = -1;
    EXPECT_THROW(saveClientTransaction(db(), t), Refusal);
    EXPECT_EQ(count("cltran"), 0);
    EXPECT_EQ(count("cledger"), 0);
}

TEST_F(ClientTransactionTest, TypedAmountsAreReadAsDocumentAmountsAndOneMustMoveMoney) {
    struct Case {
        const char* typed;
        qint64 cents;
    };
    // Half a cent rounds away from zero: 12.345 gives 1235 cents, 12.344 gives 1234, and -0.005
    // gives -1. An empty field reads as zero, and a thousands comma is accepted.
    const std::vector<Case> cases = {
        {"", 0}, {"12.345", 1235}, {"12.344", 1234}, {"1,234.5", 123450}, {"-0.005", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typedTransactionAmount(c.typed), cents(c.cents));
    }

    EXPECT_EQ(transactionAmountsProblem(Money(), Money()), message::kNoAmount);
    EXPECT_EQ(transactionAmountsProblem(cents(1), Money()), "");
    EXPECT_EQ(transactionAmountsProblem(Money(), cents(1)), "");
    // The exception is caught by hand because its text is checked as well, including the field
    // name put before the message. ADD_FAILURE is reached only when saving returns without
    // throwing.
    try {
        saveClientTransaction(db(), transaction(0, 0));
        ADD_FAILURE() << "a transaction of 0.00 was saved";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), "amount: " + message::kNoAmount);
    }
    EXPECT_EQ(count("cltran"), 0);
    EXPECT_EQ(count("cledger"), 0);
    EXPECT_EQ(count("acledger"), 0);
}

}  // namespace
