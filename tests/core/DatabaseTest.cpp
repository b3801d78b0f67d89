#include "data/Database.h"
#include "data/DbError.h"
#include "data/Transaction.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

TEST(Database, TransactionRollsBackWhenLeftWithoutCommit) {
    QTemporaryDir dir;
    Database db(dir.filePath("a.db"), dir.filePath("b.db"));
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
    EXPECT_EQ(db.scalar("SELECT group_concat(v) FROM t").toString(), "1");
    EXPECT_THROW(db.execute("INSERT INTO nowhere VALUES (1)"), DbError);
}
