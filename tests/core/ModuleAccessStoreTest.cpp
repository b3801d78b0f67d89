/*
 * Checks the store that groups modules for display and sets their access levels, and the refresh
 * that rebuilds the working list mnmodcod from the master list mdaccess. Levels are set by record
 * number, while the tests know modules by code, so they look the record up first. The refresh
 * works on the database itself, and the store sees its result at the next call.
 */
#include "security/ModuleAccessStore.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <memory>

// A started data directory: its working module list is a copy of the master list.
class ModuleAccessStoreTest : public StartedDataDir {
  protected:
    void SetUp() override {
        StartedDataDir::SetUp();
        if (HasFatalFailure())
            return;
        store_ = std::make_unique<ModuleAccessStore>(db());
    }

    // A module that is not in the list gives 0, since converting an empty result yields no error.
    qint64 recordOf(const QString& module) {
        return db()
            .scalar(QStringLiteral("SELECT record FROM mnmodcod WHERE module=:m"), {{":m", module}})
            .toLongLong();
    }

    // Returned as QVariant so that a missing module, which is not valid, can be told from level 0.
    QVariant level(const QString& module) {
        return db().scalar(QStringLiteral("SELECT modaccess FROM mnmodcod WHERE module=:m"),
                           {{":m", module}});
    }

    // Created in SetUp, because db() is not ready when the fixture is constructed.
    std::unique_ptr<ModuleAccessStore> store_;
};

TEST_F(ModuleAccessStoreTest, ListsTheModulesOfTheModeGroupedByType) {
    struct Case {
        bool realEstate;
        std::vector<std::pair<QString, size_t>> groups;
    };
    // The order of the groups is part of the expectation, as they are compared by position.
    const Case cases[] = {
        {true, {{"REALEST", 10}, {"HOUSEKEEP", 1}, {"SECURITY", 2}, {"COMMON", 7}}},
        {false,
         {{"CLIENTS", 21},
          {"DEBTORS", 82},
          {"ACCOUNTS", 5},
          {"HOUSEKEEP", 12},
          {"SECURITY", 2},
          {"COMMON", 7}}},
    };
    for (const Case& c : cases) {
        const std::vector<ModuleGroup> groups = store_->groups(c.realEstate);
        ASSERT_EQ(groups.size(), c.groups.size()) << "real estate " << c.realEstate;
        for (size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].heading, c.groups[i].first);
            EXPECT_EQ(groups[i].modules.size(), c.groups[i].second) << groups[i].type.toStdString();
        }
    }
    // Index 2 is the third group in the real estate table above. Its type carries a prefix for
    // which the heading has no place.
    const ModuleGroup security = store_->groups(true)[2];
    EXPECT_EQ(security.type, QStringLiteral("X-SECURITY"));
    ASSERT_EQ(security.modules.size(), 2u);
    EXPECT_EQ(security.modules[0].module, QStringLiteral("9000000"));
    EXPECT_EQ(security.modules[0].description, QStringLiteral("Manage users and passwords"));
    EXPECT_EQ(security.modules[1].module, QStringLiteral("9000005"));
}

TEST_F(ModuleAccessStoreTest, SetsOnlyLevelsFromZeroToNine) {
    const qint64 record = recordOf(QStringLiteral("1000200"));
    // The values just outside the range are refused, and the level stays at the 9 it had.
    for (int refused : {-1, 10})
        EXPECT_FALSE(store_->setAccess(record, refused));
    EXPECT_EQ(level(QStringLiteral("1000200")).toInt(), 9);
    for (int accepted : {0, 9, 3})
        EXPECT_TRUE(store_->setAccess(record, accepted));
    EXPECT_EQ(level(QStringLiteral("1000200")).toInt(), 3);
}

TEST_F(ModuleAccessStoreTest, RefreshKeepsLevelsAndTakesTheRestFromTheMasterList) {
    ASSERT_TRUE(store_->setAccess(recordOf(QStringLiteral("1000200")), 2));
    // The new module has level 4 in the master list but must arrive with 9: levels are not taken
    // from there.
    db().execute(QStringLiteral(
        "INSERT INTO mdaccess (modcode, modcodesub, moddesc, modaccess, module, modtype, proc, "
        "restate, pm) VALUES ('12345', '00', 'Print rent roll', 4, '1234500', 'A-CLIENTS', 1, 0, "
        "1)"));
    db().execute(
        QStringLiteral("UPDATE mdaccess SET moddesc='Access the program' "
                       "WHERE module='9999900'"));
    // A master row with proc 0 is left out, so this module disappears from the working list.
    db().execute(QStringLiteral("UPDATE mdaccess SET proc=0 WHERE module='9999905'"));

    refreshFromMasterList(db());

    EXPECT_EQ(level(QStringLiteral("1000200")).toInt(), 2);
    EXPECT_EQ(level(QStringLiteral("1234500")).toInt(), 9);
    EXPECT_FALSE(level(QStringLiteral("9999905")).isValid());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT moddesc FROM mnmodcod WHERE module='9999900'"))
                  .toString(),
              QStringLiteral("Access the program"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM mnmodcod")).toInt(),
              db().scalar(QStringLiteral("SELECT count(*) FROM mdaccess WHERE proc<>0")).toInt());
    // The single level other than 9 is the 2 set at the start.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT count(*) FROM mnmodcod WHERE modaccess<>9")).toInt(), 1);
    // The clients group had 21 modules; the inserted one makes 22.
    EXPECT_EQ(store_->groups(false)[0].modules.size(), 22u);
}
