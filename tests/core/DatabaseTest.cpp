#include "data/Database.h"
#include "data/DbError.h"
#include "data/SqliteDatabase.h"
#include "data/Transaction.h"
#include "tests/QtPrinters.h"
#include "tests/core/RowText.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

TEST(Database, TransactionRollsBackWhenLeftWithoutCommit) {
    QTemporaryDir dir;
    SqliteDatabase db(dir.filePath("a.db"), dir.filePath("b.db"));
    db.execute("CREATE TABLE t (v INTEGER)");
    {
        Transaction outer(db);
        db.execute("INSERT INTO t VALUES (1)");
        {
            Transaction inner(db);
            db.execute("INSERT INTO t VALUES (2)");
        }
        outer.commit();
    }
    EXPECT_EQ(joined(db, "SELECT v FROM t"), QStringLiteral("1"));
    EXPECT_THROW(db.execute("INSERT INTO nowhere VALUES (1)"), DbError);
}

// Two workstations on one data directory: while one holds its write
// transaction, the other still reads the last committed state; its own write
// is refused as busy when it may not wait, and otherwise waits for the commit
// and then sees it. No write of either is lost.
TEST(Database, TwoConnectionsWritingAtOnceTakeTurnsAndKeepBothWrites) {
    QTemporaryDir dir;
    SqliteDatabase first(dir.filePath("a.db"), dir.filePath("b.db"));
    SqliteDatabase second(dir.filePath("a.db"), dir.filePath("b.db"));
    first.execute("CREATE TABLE t (v TEXT)");
    const auto rows = [](Database& db) { return joined(db, "SELECT v FROM t ORDER BY v"); };

    std::promise<void> holding;
    std::promise<void> mayCommit;
    std::thread writer([&] {
        Transaction tx(first);
        first.execute("INSERT INTO t VALUES ('first')");
        holding.set_value();
        mayCommit.get_future().wait();
        // Long enough that the second connection is already waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        tx.commit();
    });
    holding.get_future().wait();

    EXPECT_TRUE(rows(second).isEmpty()) << "a reader sees only committed rows";
    sqlite3_busy_timeout(second.handle(), 0);
    try {
        Transaction refused(second);
        ADD_FAILURE() << "a second write transaction began";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("locked"))) << e.what();
    }
    EXPECT_FALSE(second.inTransaction());

    sqlite3_busy_timeout(second.handle(), 10000);
    mayCommit.set_value();
    {
        Transaction tx(second);
        EXPECT_EQ(rows(second), QStringLiteral("first")) << "the wait ends with the other's commit";
        second.execute("INSERT INTO t VALUES ('second')");
        tx.commit();
    }
    writer.join();
    SqliteDatabase reader(dir.filePath("a.db"), dir.filePath("b.db"));
    EXPECT_EQ(rows(reader), QStringLiteral("first,second"));
}

// Start-up runs hundreds of statements once; the statements a run repeats
// afterwards must still be kept prepared rather than parsed on every row.
TEST(Database, StatementsUsedAfterManyOneOffsStayPrepared) {
    QTemporaryDir dir;
    SqliteDatabase db(dir.filePath("a.db"), dir.filePath("b.db"));
    db.execute("CREATE TABLE t (v INTEGER)");
    for (int i = 0; i < 400; ++i)
        db.scalar(QStringLiteral("SELECT %1").arg(i));
    const QString hot = QStringLiteral("INSERT INTO t VALUES (:v)");
    auto kept = [&] {
        for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s;
             s = sqlite3_next_stmt(db.handle(), s)) {
            if (QString::fromUtf8(sqlite3_sql(s)) == hot)
                return s;
        }
        return static_cast<sqlite3_stmt*>(nullptr);
    };
    db.execute(hot, {{":v", 1}});
    sqlite3_stmt* first = kept();
    ASSERT_NE(first, nullptr);
    db.execute(hot, {{":v", 2}});
    EXPECT_EQ(kept(), first);
    EXPECT_EQ(db.scalar("SELECT sum(v) FROM t").toInt(), 3);
}

// A query run inside the loop of the same query gets a statement of its own,
// and keeps it prepared for the next turn of the loop.
TEST(Database, AQueryNestedInItsOwnLoopKeepsItsOwnStatement) {
    QTemporaryDir dir;
    SqliteDatabase db(dir.filePath("a.db"), dir.filePath("b.db"));
    db.execute("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1), (2), (3)");
    const QString sql = QStringLiteral("SELECT v FROM t WHERE v>=:v ORDER BY v");
    // The most runs of one statement prepared for the text: a statement
    // prepared again for every turn has run once.
    auto mostRuns = [&] {
        int most = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s;
             s = sqlite3_next_stmt(db.handle(), s)) {
            if (QString::fromUtf8(sqlite3_sql(s)) == sql)
                most = std::max(most, sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0));
        }
        return most;
    };
    QStringList pairs;
    std::vector<int> runs;
    Query outer = db.query(sql, {{":v", 1}});
    while (outer.next()) {
        Query inner = db.query(sql, {{":v", outer.integer(0)}});
        while (inner.next())
            pairs << QStringLiteral("%1%2").arg(outer.integer(0)).arg(inner.integer(0));
        runs.push_back(mostRuns());
    }
    EXPECT_EQ(pairs.join(u' '), "11 12 13 22 23 33");
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 3}));
}

// Stored dates are read straight from their text; whatever the text, the
// date read is the one Qt's ISO reading gives. Bound dates are ISO text.
TEST(Database, DatesReadAsQtReadsIsoTextAndBindAsIt) {
    QTemporaryDir dir;
    SqliteDatabase db(dir.filePath("a.db"), dir.filePath("b.db"));
    for (const char* text : {"2024-03-15", "2024-02-29", "2023-02-29", "2024-13-01", "0999-01-01",
                             "2024-3-15", "2024/03/15", "2024-03-1x", "", "2024-03-15T10:00"}) {
        SCOPED_TRACE(text);
        Query q = db.query("SELECT :t", {{":t", QString::fromLatin1(text)}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.date(0), QDate::fromString(QString::fromLatin1(text), Qt::ISODate));
    }
    for (const QDate& d : {QDate(2024, 3, 5), QDate(999, 12, 31), QDate(9999, 1, 1)}) {
        Query bound = db.query("SELECT :d", {{":d", d}});
        ASSERT_TRUE(bound.next());
        EXPECT_EQ(bound.text(0), d.toString(Qt::ISODate));
        EXPECT_EQ(bound.date(0), d);
    }
    Query null = db.query("SELECT NULL");
    ASSERT_TRUE(null.next());
    EXPECT_FALSE(null.date(0).isValid());
}
