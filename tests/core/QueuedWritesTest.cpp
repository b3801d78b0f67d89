#include "data/DbError.h"
#include "data/Transaction.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <string>

namespace {

// Writes sent without waiting for their answer (a server sends them with the
// next statement) land with their transaction or not at all, and a failed one
// is reported with its own statement, however late its answer comes.
class QueuedWrites : public StartedDataDir {
  protected:
    const QString insert = QStringLiteral(
        "INSERT INTO billitem (code, name, acrecno) VALUES (:code, :name, :acrecno)");

    void queueItem(const QString& code, const QVariant& account = 1) {
        db().executeQueued(
            insert, {{":code", code}, {":name", QStringLiteral("Item")}, {":acrecno", account}});
    }
    void queueBrokenItem(const QString& code) { queueItem(code, QStringLiteral("not a number")); }

    qint64 items(const char* codes) {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM billitem WHERE code LIKE :codes"),
                    {{":codes", QString::fromLatin1(codes)}})
            .toLongLong();
    }

    // The failure of a write the store took without answering, wherever it shows.
    static std::optional<DbError> failureOf(const std::function<void()>& work) {
        try {
            work();
        } catch (const DbError& e) {
            return e;
        }
        return std::nullopt;
    }
};

TEST_F(QueuedWrites, AFailedWriteUndoesItsTransactionAndIsNamedWhereverItShows) {
    struct Case {
        const char* name;
        std::function<void(Database&, Transaction&)> next;
    };
    const Case cases[] = {
        {"a read", [](Database& db, Transaction&) { db.scalar(QStringLiteral("SELECT 1")); }},
        {"a write that waits",
         [](Database& db, Transaction&) {
             db.execute(QStringLiteral("UPDATE prefer SET coname='X'"));
         }},
        {"the commit", [](Database&, Transaction& tx) { tx.commit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DbError> failure = failureOf([&] {
            Transaction tx(db());
            queueItem(QStringLiteral("QW1"));
            queueBrokenItem(QStringLiteral("QW2"));
            queueItem(QStringLiteral("QW3"));
            c.next(db(), tx);
            tx.commit();
        });
        ASSERT_TRUE(failure.has_value());
        EXPECT_NE(failure->detail().indexOf(QStringLiteral("INSERT INTO billitem")), -1)
            << failure->detail().toStdString();
        EXPECT_EQ(items("QW%"), 0);
        // The connection goes on as before.
        Transaction tx(db());
        queueItem(QStringLiteral("QW4"));
        tx.commit();
        EXPECT_EQ(items("QW4"), 1);
        db().execute(QStringLiteral("DELETE FROM billitem WHERE code='QW4'"));
    }
}

TEST_F(QueuedWrites, ASavepointUndoesOnlyItsOwnFailedWrites) {
    Transaction outer(db());
    queueItem(QStringLiteral("SV1"));
    EXPECT_TRUE(failureOf([&] {
                    Transaction inner(db());
                    queueItem(QStringLiteral("SV2"));
                    queueBrokenItem(QStringLiteral("SV3"));
                    inner.commit();
                }).has_value());
    queueItem(QStringLiteral("SV4"));
    outer.commit();
    EXPECT_EQ(items("SV1"), 1);
    EXPECT_EQ(items("SV2"), 0);
    EXPECT_EQ(items("SV4"), 1);
}

TEST_F(QueuedWrites, OutsideATransactionAWriteRunsAndFailsAtOnce) {
    EXPECT_TRUE(failureOf([&] { queueBrokenItem(QStringLiteral("OT1")); }).has_value());
    queueItem(QStringLiteral("OT2"));
    EXPECT_EQ(items("OT2"), 1);
}

// More writes than the connection keeps unanswered at once: it reads the
// answers of the first ones on the way.
TEST_F(QueuedWrites, ALongRunOfWritesLandsWhole) {
    Transaction tx(db());
    for (int i = 0; i < 1500; ++i)
        queueItem(QStringLiteral("LR%1").arg(i, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(items("LR%"), 1500);
    queueItem(QStringLiteral("LR9999"));
    tx.commit();
    EXPECT_EQ(items("LR%"), 1501);
}

// The names of tables and columns a connection has read stay true to what
// it has itself made, kept or undone since.
TEST_F(QueuedWrites, TheStoresNamesFollowWhatThisConnectionMakesAndUndoes) {
    EXPECT_TRUE(db().tableExists(QStringLiteral("billitem")));
    EXPECT_FALSE(db().tableExists(QStringLiteral("scratchnames")));
    {
        Transaction tx(db());
        db().execute(QStringLiteral("CREATE TABLE scratchnames (a INTEGER, b TEXT)"));
        EXPECT_TRUE(db().tableExists(QStringLiteral("scratchnames")));
        EXPECT_EQ(db().columnsOf(QStringLiteral("scratchnames")),
                  (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }
    EXPECT_FALSE(db().tableExists(QStringLiteral("scratchnames")));
    db().execute(QStringLiteral("CREATE TABLE scratchnames (a INTEGER)"));
    EXPECT_EQ(db().columnsOf(QStringLiteral("scratchnames")), QStringList{QStringLiteral("a")});
    db().execute(QStringLiteral("DROP TABLE scratchnames"));
    EXPECT_FALSE(db().tableExists(QStringLiteral("scratchnames")));
}

}  // namespace
