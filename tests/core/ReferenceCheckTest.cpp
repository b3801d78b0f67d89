#include "DataDirFixture.h"

#include "data/DbError.h"
#include "data/ReferenceCheck.h"
#include "data/Transaction.h"

namespace {

// No seeded row refers to this record number.
constexpr qint64 kRecord = 9999;

class ReferenceCheckTest : public DataDirFixture {
  protected:
    void refer(const char* table, const char* column) {
        db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (:r)")
                         .arg(QLatin1String(table), QLatin1String(column)),
                     {{":r", kRecord}});
    }
};

TEST_F(ReferenceCheckTest, AnyReferringRowPutsTheRecordInUse) {
    struct Case {
        RecordKind kind;
        const char* table;
        const char* column;
    };
    const std::vector<Case> cases = {
        {RecordKind::Client, "cltran", "clrecno"},
        {RecordKind::Client, "ardata", "clrecno"},
        {RecordKind::Client, "acledger", "clrecno"},
        {RecordKind::Client, "cledger", "clrecno"},
        {RecordKind::Account, "cltran", "acrecno"},
        {RecordKind::Account, "billitem", "acrecno"},
        {RecordKind::Account, "acledger", "acrecno"},
        {RecordKind::Account, "billdet", "acrecno"},
        {RecordKind::Account, "rctdet", "acrecno"},
        {RecordKind::Account, "cndet", "acrecno"},
        {RecordKind::Account, "dndet", "acrecno"},
        {RecordKind::BillItem, "artobill", "bitemrecno"},
        {RecordKind::BillItem, "billdet", "bitemrecno"},
        {RecordKind::BillItem, "dndet", "bitemrecno"},
        {RecordKind::Debtor, "bill", "arprecno"},
        {RecordKind::Debtor, "arledger", "arprecno"},
        {RecordKind::Debtor, "artobill", "arprecno"},
        {RecordKind::Debtor, "rct", "arprecno"},
        {RecordKind::Debtor, "cn", "arprecno"},
        {RecordKind::Debtor, "dn", "arprecno"},
        {RecordKind::PropertyType, "property", "typerecno"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.kind) << " in " << c.table << "." << c.column);
        const RecordKind kind = c.kind;
        EXPECT_FALSE(isRecordInUse(db(), kRecord, kind));
        Transaction scratch(db());
        refer(c.table, c.column);
        EXPECT_TRUE(isRecordInUse(db(), kRecord, kind));
        EXPECT_FALSE(isRecordInUse(db(), kRecord + 1, kind));
    }
}

TEST_F(ReferenceCheckTest, AReferenceCountsOnlyForItsOwnKind) {
    refer("cltran", "clrecno");
    for (RecordKind kind : {RecordKind::Account, RecordKind::BillItem, RecordKind::Debtor,
                            RecordKind::PropertyType}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_FALSE(isRecordInUse(db(), kRecord, kind));
    }
    EXPECT_TRUE(isRecordInUse(db(), kRecord, RecordKind::Client));
}

TEST_F(ReferenceCheckTest, StopsAtTheFirstHitAndOtherwiseReportsProbeErrors) {
    db().execute("ALTER TABLE cledger RENAME TO cledger_away");
    EXPECT_THROW(isRecordInUse(db(), kRecord, RecordKind::Client), DbError);
    refer("cltran", "clrecno");
    EXPECT_TRUE(isRecordInUse(db(), kRecord, RecordKind::Client));
}

}  // namespace
