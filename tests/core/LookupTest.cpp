/*
 * Checks the single-value lookups, the temporary scratch tables and the allowed-date test against
 * a real SQLite database in a temporary directory. The fixture builds the account table from the
 * schema's own definitions and fills it with three rows, so each test starts from the same data in
 * new files. The date tests also create the preferences table, and write its row themselves
 * because a missing row is one of the cases. Lookups are judged by the value returned or the
 * DbError thrown, scratch tables by what is left in SQLite's temp catalogue.
 */
#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/DbError.h"
#include "data/Lookup.h"
#include "data/Schema.h"
#include "data/ScratchTable.h"
#include "data/SqliteDatabase.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace {

class LookupTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db.emplace(dir.filePath("quill.db"), dir.filePath("quillsys.db"));
        create("account");
        // SALES is stored twice under different names, so a lookup that gives "Rental income" has
        // taken the first row. The tests also count on the records being numbered from 1 in this
        // order, and on two rows having actype I.
        db->execute(
            "INSERT INTO account (code, name, actype) VALUES ('SALES', 'Rental income', 'I');"
            "INSERT INTO account (code, name, actype) VALUES ('DEBTORS', 'Trade debtors', 'DR');"
            "INSERT INTO account (code, name, actype) VALUES ('SALES', 'Second sales', 'I')");
    }

    void create(const char* table) {
        // The result is dereferenced at once, so the name must be one that the schema knows.
        const TableDef& def = *findTable(table);
        db->execute(schema_sql::createTable(def, def.qname()));
        // Indexes and triggers refer to the table, so they can only follow its creation.
        for (const QString& sql : schema_sql::createIndexesAndTriggers(def))
            db->execute(sql);
    }

    bool tableExists(const QString& name) {
        // Looks in the temp catalogue alone, so a permanent table of the same name would not
        // count. With no matching row the scalar comes back invalid, which reads as false.
        return db->scalar("SELECT 1 FROM temp.sqlite_master WHERE name = :n", {{":n", name}})
            .isValid();
    }

    QTemporaryDir dir;
    // Declared after the directory so that it is destroyed first: the connection closes before the
    // files under it are removed.
    std::optional<SqliteDatabase> db;
};

TEST_F(LookupTest, FindsTheFirstMatchingRowOrReportsNone) {
    struct Case {
        const char* key;
        const char* text;
        qint64 record;
    };
    // A missing key gives an empty text or -1. Lower-case "sales" finds nothing, so keys match by
    // exact case, and the key with quotes is compared as plain text: run as SQL it would be true
    // for every row and give "Rental income".
    const std::vector<Case> cases = {
        {"SALES", "Rental income", 1},
        {"DEBTORS", "Trade debtors", 2},
        {"NOSUCH", "", -1},
        {"sales", "", -1},
        {"x' OR '1'='1", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(lookupText(*db, "account", "code", QString(c.key), "name"), c.text);
        EXPECT_EQ(lookupInteger(*db, "account", "code", QString(c.key), "record"), c.record);
    }
    // Unlike keys, table and column names match in any case. The key may also be a number: record
    // 2 is DEBTORS, whose actype is DR.
    EXPECT_EQ(lookupText(*db, "ACCOUNT", "Record", 2, "ACTYPE"), "DR");
}

TEST_F(LookupTest, RefusesNamesOutsideTheSchema) {
    struct Case {
        const char* table;
        const char* keyColumn;
        const char* field;
    };
    // Each case spoils one of the three names and keeps the other two valid. The key SALES exists,
    // so the exception can only be due to the name.
    const std::vector<Case> cases = {
        {"nosuch", "code", "name"},
        {"account", "code\" OR 1=1 --", "name"},
        {"account", "code", "name FROM account; DROP TABLE account; --"},
        {"account; DROP TABLE account", "code", "name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << " " << c.keyColumn << " " << c.field);
        EXPECT_THROW(lookupInteger(*db, c.table, c.keyColumn, "SALES", c.field), DbError);
    }
    // Still finding DEBTORS shows that no DROP TABLE inside the refused names was run.
    EXPECT_EQ(lookupInteger(*db, "account", "code", "DEBTORS", "record"), 2);
}

TEST_F(LookupTest, ScratchTableIsDroppedAtTheEndOfItsScope) {
    QString name;
    {
        ScratchTable scratch(*db, "SELECT code, name FROM account WHERE actype = :t",
                             {{":t", "I"}});
        // Copied out of the block because the scratch table is gone by the time its name is looked
        // up.
        name = scratch.name();
        EXPECT_TRUE(name.startsWith("nc"));
        EXPECT_EQ(db->scalar("SELECT count(*) FROM " + scratch.quotedName()).toInt(), 2);
    }
    EXPECT_FALSE(tableExists(name));
}

TEST_F(LookupTest, ScratchTableIsDroppedWhenTheWorkFails) {
    QString name;
    try {
        // Without a select the object only supplies a name; the caller creates the table under it,
        // and the destructor still drops it.
        ScratchTable scratch(*db);
        name = scratch.name();
        db->execute("CREATE TEMP TABLE " + scratch.quotedName() + " AS SELECT code FROM account");
        // Without this check the last expectation would also pass if the table had never been
        // created.
        ASSERT_TRUE(tableExists(name));
        // The exception unwinds the block and destroys the scratch object before the handler is
        // entered.
        db->execute("INSERT INTO " + scratch.quotedName() + " (nosuch) VALUES (1)");
        FAIL() << "the insert into a missing column should have thrown";
    } catch (const DbError&) {
    }
    EXPECT_FALSE(tableExists(name));
}

TEST_F(LookupTest, ScratchTableWithABadSelectLeavesNothing) {
    const auto before = db->scalar("SELECT count(*) FROM temp.sqlite_master").toInt();
    // A constructor that throws gets no destructor call, so it must itself leave nothing in the
    // catalogue.
    EXPECT_THROW(ScratchTable(*db, "SELECT nosuch FROM account"), DbError);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM temp.sqlite_master").toInt(), before);
}

TEST_F(LookupTest, ScratchTablesGetDistinctNames) {
    ScratchTable first(*db, "SELECT code FROM account");
    ScratchTable second(*db);
    EXPECT_NE(first.name(), second.name());
    EXPECT_EQ(first.quotedName(), "\"" + first.name() + "\"");
}

TEST_F(LookupTest, DateInAllowedRangeIncludesBothBounds) {
    create("prefer");
    EXPECT_FALSE(dateInAllowedRange(*db, QDate(2012, 6, 1))) << "no preferences row yet";
    db->execute("INSERT INTO sys.prefer (date1, date2) VALUES (:a, :b)",
                {{":a", QDate(2012, 1, 1)}, {":b", QDate(2012, 12, 31)}});
    struct Case {
        QDate date;
        bool expected;
    };
    // Both end days are accepted and the days just outside them, 31 December 2011 and 1 January
    // 2013, are not. A null date is refused.
    const std::vector<Case> cases = {
        {QDate(2012, 1, 1), true},    {QDate(2012, 12, 31), true}, {QDate(2012, 6, 15), true},
        {QDate(2011, 12, 31), false}, {QDate(2013, 1, 1), false},  {QDate(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(dateInAllowedRange(*db, c.date), c.expected);
    }
}

TEST_F(LookupTest, DateInAllowedRangeTakesABlankBoundAsNoBound) {
    create("prefer");
    // One row is enough: each case below overwrites its bounds with an UPDATE that has no WHERE.
    db->execute("INSERT INTO sys.prefer (date1, date2) VALUES (NULL, NULL)");
    struct Case {
        QDate first;
        QDate last;
        QDate date;
        bool expected;
    };
    // A null date is refused even when neither bound is set, so "no bound" does not mean that
    // everything passes.
    const std::vector<Case> cases = {
        {QDate(), QDate(), QDate(1980, 1, 1), true},
        {QDate(), QDate(2012, 12, 31), QDate(1980, 1, 1), true},
        {QDate(), QDate(2012, 12, 31), QDate(2013, 1, 1), false},
        {QDate(2012, 1, 1), QDate(), QDate(2999, 12, 31), true},
        {QDate(2012, 1, 1), QDate(), QDate(2011, 12, 31), false},
        {QDate(), QDate(), QDate(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first.toString(Qt::ISODate).toStdString() << ".."
                                        << c.last.toString(Qt::ISODate).toStdString() << " "
                                        << c.date.toString(Qt::ISODate).toStdString());
        db->execute("UPDATE sys.prefer SET date1=:a, date2=:b", {{":a", c.first}, {":b", c.last}});
        EXPECT_EQ(dateInAllowedRange(*db, c.date), c.expected);
    }
}

}  // namespace
