/*
 * Checks how SQL text with named parameters is turned into what PostgreSQL accepts. translate()
 * cuts a text into statements and gives each its respelled text and the parameter names in the
 * order of their $ numbers. hasWord() looks for a whole word by the same rule that quoted text and
 * comments do not count.
 */
#include "data/PgDialect.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// What the server is sent for a statement written once for both engines.
TEST(PgDialect, StatementsAreRespelledOnlyOutsideQuotesAndComments) {
    struct Case {
        const char* sql;
        const char* sent;
        std::vector<QString> names;
    };
    // A repeated name keeps its number: :v is $1 twice and is listed once. max and min change only
    // with two arguments of their own, so min(f(a, b)) stays, its comma being inside f. A name
    // after a dot, as in t.like, is a column and stays.
    const Case cases[] = {
        {"SELECT a FROM t WHERE b=:b AND c>:c",
         "SELECT a FROM t WHERE b=$1 AND c>$2",
         {":b", ":c"}},
        {"UPDATE t SET x=:v WHERE y=:v OR z=:w",
         "UPDATE t SET x=$1 WHERE y=$1 OR z=$2",
         {":v", ":w"}},
        {"SELECT ':no', \":no\", x::text -- :no\nFROM t /* :no */ WHERE y=:yes",
         "SELECT ':no', \":no\", x::text -- :no\nFROM t /* :no */ WHERE y=$1",
         {":yes"}},
        {"SELECT 'it''s :no' FROM t", "SELECT 'it''s :no' FROM t", {}},
        {"DO $body$ BEGIN x := 1; END $body$", "DO $body$ BEGIN x := 1; END $body$", {}},
        {"DROP TABLE IF EXISTS temp.s; CREATE TABLE main.t (x int)",
         "DROP TABLE IF EXISTS pg_temp.s",
         {}},
        {"SELECT total(amt), ifnull(a, 0), max(a, b), max(a), min(f(a, b)), min(a, (b))",
         "SELECT sum(amt), coalesce(a, 0), greatest(a, b), max(a), min(f(a, b)), least(a, (b))",
         {}},
        {"SELECT x FROM t WHERE code LIKE :p AND t.like=1",
         "SELECT x FROM t WHERE code ILIKE $1 "
         "AND t.like=1",
         {":p"}},
        {"SELECT main, temp, total FROM maint", "SELECT main, temp, total FROM maint", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const std::vector<pg_dialect::Statement> sent =
            pg_dialect::translate(QString::fromUtf8(c.sql));
        // front() needs at least one statement. Only the first is compared, so the CREATE after
        // the DROP is not looked at.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(QString::fromUtf8(sent.front().text), QString::fromUtf8(c.sent));
        EXPECT_EQ(sent.front().names, c.names);
    }
}

TEST(PgDialect, ATextIsCutIntoItsStatementsEachWithItsOwnParameters) {
    // Numbering starts afresh in each statement, so :a is $1 in the first and $2 in the second.
    // The quoted semicolon does not cut, and the empty piece between two semicolons is dropped.
    const std::vector<pg_dialect::Statement> sent = pg_dialect::translate(
        QStringLiteral("INSERT INTO t VALUES (:a, ';'); ; UPDATE u SET x=:b, y=:a;\n"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].text, QByteArray("INSERT INTO t VALUES ($1, ';')"));
    EXPECT_EQ(sent[0].names, std::vector<QString>{QStringLiteral(":a")});
    EXPECT_EQ(sent[1].text, QByteArray("UPDATE u SET x=$1, y=$2"));
    EXPECT_EQ(sent[1].names, (std::vector<QString>{QStringLiteral(":b"), QStringLiteral(":a")}));
    EXPECT_TRUE(pg_dialect::translate(QStringLiteral(" ; -- nothing\n")).empty());
}

TEST(PgDialect, AWordCountsOnlyOutsideQuotesAndComments) {
    // Case is ignored and a bracket ends a word, but a longer word such as "recursively" does not
    // match.
    EXPECT_TRUE(
        pg_dialect::hasWord(QStringLiteral("x in (with RECURSIVE n as (select 1))"), "recursive"));
    for (const char* text : {"name = 'recursive'", "\"recursive\" > 1", "x -- recursive",
                             "x /* recursive */", "recursively > 1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(pg_dialect::hasWord(QString::fromUtf8(text), "recursive"));
    }
}

}  // namespace
