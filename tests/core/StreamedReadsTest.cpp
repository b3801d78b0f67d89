#include "data/DbError.h"
#include "data/Transaction.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Reads of many rows that a server sends in batches while the caller reads:
// every row comes once and in order, whatever else the connection runs
// between two rows, and a failure in a batch not yet asked for is reported
// with the read's own statement.
class StreamedReads : public StartedDataDir {
  protected:
    // Made row by row as they are read, so that a failing row fails its batch
    // and not the first.
    static QString numbers(const char* column = "i") {
        return QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                   "WHERE i < :count) SELECT %1 FROM n")
            .arg(QLatin1String(column));
    }
    qint64 items(const char* codes) {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM billitem WHERE code LIKE :codes"),
                    {{":codes", QString::fromLatin1(codes)}})
            .toLongLong();
    }
    void queueItem(const QString& code) {
        db().executeQueued(
            QStringLiteral("INSERT INTO billitem (code, name, acrecno) VALUES (:code, 'Item', 1)"),
            {{":code", code}});
    }
};

TEST_F(StreamedReads, EveryRowComesOnceInOrderWhileOtherStatementsRunBetween) {
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "outside one");
        std::optional<Transaction> tx;
        if (inTransaction)
            tx.emplace(db());
        Query many = db().stream(numbers(), {{":count", 20000}});
        // A second read open beside the first, as a document's lines beside
        // the documents, and given up half-way.
        auto beside = std::make_unique<Query>(db().stream(numbers(), {{":count", 9000}}));
        qint64 expected = 1, besideExpected = 1, reads = 0;
        while (many.next()) {
            ASSERT_EQ(many.integer(0), expected++);
            // The last batches are read with nothing between their rows.
            if (expected > 5000)
                continue;
            if (expected % 7 == 0 && beside) {
                ASSERT_TRUE(beside->next());
                ASSERT_EQ(beside->integer(0), besideExpected++);
                if (besideExpected == 1000)
                    beside.reset();
            }
            if (expected % 1000 == 0)
                queueItem(QStringLiteral("SR%1").arg(expected));
            if (expected % 500 == 0)
                reads += db().scalar(QStringLiteral("SELECT 1")).toLongLong();
        }
        EXPECT_EQ(expected, 20001);
        EXPECT_EQ(reads, 10);
        EXPECT_EQ(items("SR%"), 5);
        if (tx)
            tx->commit();
        EXPECT_EQ(items("SR%"), 5);
        db().execute(QStringLiteral("DELETE FROM billitem WHERE code LIKE 'SR%'"));
    }
    // Nothing of the reads is left open to disturb the next transaction.
    Transaction tx(db());
    Query again = db().stream(numbers(), {{":count", 3}});
    EXPECT_TRUE(again.next());
    tx.commit();
}

// A report's long read: a server opens a transaction for it alone, the
// embedded store none (it would take the write lock); inside a caller's
// transaction the scope leaves that transaction to its caller.
TEST_F(StreamedReads, AReadScopeStreamsWithoutTouchingTheCallersTransaction) {
    const bool server = db().engine() == Database::Engine::Server;
    {
        ReadScope scope(db());
        EXPECT_EQ(db().inTransaction(), server);
        Query q = db().stream(numbers(), {{":count", 10000}});
        qint64 expected = 1;
        while (q.next())
            ASSERT_EQ(q.integer(0), expected++);
        EXPECT_EQ(expected, 10001);
        scope.close();
        EXPECT_FALSE(db().inTransaction());
    }
    {
        Transaction caller(db());
        queueItem(QStringLiteral("RS1"));
        ReadScope scope(db());
        Query q = db().stream(numbers(), {{":count", 5000}});
        while (q.next()) {
        }
        scope.close();
        EXPECT_TRUE(db().inTransaction());
    }
    EXPECT_EQ(items("RS%"), 0);
}

TEST_F(StreamedReads, AFailureInALaterBatchIsNamedWhereverItShowsAndUndoesTheWork) {
    if (db().engine() != Database::Engine::Server)
        GTEST_SKIP() << "the embedded store reads a division by zero as NULL";
    struct Case {
        const char* name;
        bool readOn;  // through the rows, or a statement between two rows
    };
    for (const Case& c : {Case{"reading on", true}, Case{"a statement between", false}}) {
        SCOPED_TRACE(c.name);
        std::optional<DbError> failure;
        try {
            Transaction tx(db());
            queueItem(QStringLiteral("SF1"));
            Query q = db().stream(numbers("100/(i-6000)"), {{":count", 10000}});
            ASSERT_TRUE(q.next());
            if (c.readOn) {
                while (q.next()) {
                }
            } else {
                db().scalar(QStringLiteral("SELECT 1"));
            }
            tx.commit();
        } catch (const DbError& e) {
            failure = e;
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_NE(failure->detail().indexOf(QStringLiteral("100/(i-6000)")), -1)
            << failure->detail().toStdString();
        EXPECT_EQ(items("SF%"), 0);
        Transaction tx(db());
        queueItem(QStringLiteral("SF2"));
        tx.commit();
        EXPECT_EQ(items("SF2"), 1);
        db().execute(QStringLiteral("DELETE FROM billitem WHERE code='SF2'"));
    }
}

}  // namespace
