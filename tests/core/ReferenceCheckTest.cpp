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
        const char* kind;
        const char* table;
        const char* column;
    };
    const std::vector<Case> cases = {
        {"client", "cltran", "clrecno"},       {"client", "ardata", "clrecno"},
        {"client", "acledger", "clrecno"},     {"client", "cledger", "clrecno"},
        {"account", "cltran", "acrecno"},      {"account", "billitem", "acrecno"},
        {"account", "acledger", "acrecno"},    {"account", "billdet", "acrecno"},
        {"account", "rctdet", "acrecno"},      {"account", "cndet", "acrecno"},
        {"account", "dndet", "acrecno"},       {"billitem", "artobill", "bitemrecno"},
        {"billitem", "billdet", "bitemrecno"}, {"billitem", "dndet", "bitemrecno"},
        {"ardata", "bill", "arprecno"},        {"ardata", "arledger", "arprecno"},
        {"ardata", "artobill", "arprecno"},    {"ardata", "rct", "arprecno"},
        {"ardata", "cn", "arprecno"},          {"ardata", "dn", "arprecno"},
        {"proptype", "property", "typerecno"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " in " << c.table << "." << c.column);
        const QString kind = QString::fromLatin1(c.kind);
        EXPECT_FALSE(isRecordInUse(db(), kRecord, kind));
        Transaction scratch(db());
        refer(c.table, c.column);
        EXPECT_TRUE(isRecordInUse(db(), kRecord, kind));
        EXPECT_FALSE(isRecordInUse(db(), kRecord + 1, kind));
    }
}

TEST_F(ReferenceCheckTest, KindsWithoutProbesAreNeverInUse) {
    refer("cltran", "clrecno");
    refer("ardata", "clrecno");
    for (const char* kind : {"contract", "adjtype", "property", "CLIENT", ""}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(isRecordInUse(db(), kRecord, QString::fromLatin1(kind)));
    }
    EXPECT_TRUE(isRecordInUse(db(), kRecord, "client"));
}

TEST_F(ReferenceCheckTest, StopsAtTheFirstHitAndOtherwiseReportsProbeErrors) {
    db().execute("ALTER TABLE cledger RENAME TO cledger_away");
    EXPECT_THROW(isRecordInUse(db(), kRecord, "client"), DbError);
    refer("cltran", "clrecno");
    EXPECT_TRUE(isRecordInUse(db(), kRecord, "client"));
}

}  // namespace
