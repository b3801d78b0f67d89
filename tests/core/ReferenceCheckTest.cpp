/*
 * Plants a row that refers to one made-up record number and checks that isRecordInUse then reports
 * that number as used, for the right kind of record and for no other. The refer() helper writes
 * the row and the tests probe with the same number, so an answer can be traced to that single
 * insert. The outcomes are told apart by what is planted and when: nothing yet, a row of the kind
 * asked about, or a row of another kind.
 */
#include "DataDirFixture.h"

#include "data/DbError.h"
#include "data/ReferenceCheck.h"
#include "data/Transaction.h"

namespace {

// No seeded row refers to this record number.
constexpr qint64 kRecord = 9999;

class ReferenceCheckTest : public DataDirFixture {
  protected:
    // Table and column names cannot be bound as SQL parameters, so they are put into the text;
    // only the record number is bound. The other columns get their defaults.
    void refer(const char* table, const char* column) {
        db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (:r)")
                         .arg(QLatin1String(table), QLatin1String(column)),
                     {{":r", kRecord}});
    }
};

TEST_F(ReferenceCheckTest, AnyReferringRowPutsTheRecordInUse) {
    struct Case {
        MasterTable kind;
        const char* table;
        const char* column;
    };
    const std::vector<Case> cases = {
        {MasterTable::Clients, "cltran", "clrecno"},
        {MasterTable::Clients, "ardata", "clrecno"},
        {MasterTable::Clients, "acledger", "clrecno"},
        {MasterTable::Clients, "cledger", "clrecno"},
        {MasterTable::Accounts, "cltran", "acrecno"},
        {MasterTable::Accounts, "billitem", "acrecno"},
        {MasterTable::Accounts, "acledger", "acrecno"},
        {MasterTable::Accounts, "billdet", "acrecno"},
        {MasterTable::Accounts, "rctdet", "acrecno"},
        {MasterTable::Accounts, "cndet", "acrecno"},
        {MasterTable::Accounts, "dndet", "acrecno"},
        {MasterTable::BillItems, "artobill", "bitemrecno"},
        {MasterTable::BillItems, "billdet", "bitemrecno"},
        {MasterTable::BillItems, "dndet", "bitemrecno"},
        {MasterTable::Debtors, "bill", "arprecno"},
        {MasterTable::Debtors, "arledger", "arprecno"},
        {MasterTable::Debtors, "artobill", "arprecno"},
        {MasterTable::Debtors, "rct", "arprecno"},
        {MasterTable::Debtors, "cn", "arprecno"},
        {MasterTable::Debtors, "dn", "arprecno"},
        {MasterTable::PropertyTypes, "property", "typerecno"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.kind) << " in " << c.table << "." << c.column);
        const MasterTable kind = c.kind;
        // Asking before the insert shows that the data holds no such reference yet, so the later
        // true comes from the planted row.
        EXPECT_FALSE(isRecordInUse(db(), kRecord, kind));
        // Nothing commits this transaction, so the row must vanish with it. Otherwise the second
        // case, also Clients, would find the first case's cltran row and fail its opening check.
        Transaction scratch(db());
        refer(c.table, c.column);
        EXPECT_TRUE(isRecordInUse(db(), kRecord, kind));
        // The neighbouring number, 10000, must stay free, which rules out a probe that only asks
        // whether the table has rows.
        EXPECT_FALSE(isRecordInUse(db(), kRecord + 1, kind));
    }
}

TEST_F(ReferenceCheckTest, AReferenceCountsOnlyForItsOwnKind) {
    // cltran also has the acrecno column by which Accounts is probed, so the column has to decide,
    // not the table.
    refer("cltran", "clrecno");
    for (MasterTable kind : {MasterTable::Accounts, MasterTable::BillItems, MasterTable::Debtors,
                             MasterTable::PropertyTypes}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_FALSE(isRecordInUse(db(), kRecord, kind));
    }
    EXPECT_TRUE(isRecordInUse(db(), kRecord, MasterTable::Clients));
}

TEST_F(ReferenceCheckTest, StopsAtTheFirstHitAndOtherwiseReportsProbeErrors) {
    // Without a reference the search has to reach the renamed table, and the error comes out as
    // DbError. Once cltran refers to the record the answer is true although cledger is still away,
    // so cltran must be probed first.
    db().execute("ALTER TABLE cledger RENAME TO cledger_away");
    EXPECT_THROW(isRecordInUse(db(), kRecord, MasterTable::Clients), DbError);
    refer("cltran", "clrecno");
    EXPECT_TRUE(isRecordInUse(db(), kRecord, MasterTable::Clients));
}

}  // namespace
