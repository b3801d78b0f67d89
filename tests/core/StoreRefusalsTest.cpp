/*
 * Checks that mistakes in statements and amounts are refused with a telling message and that sound
 * values are stored in their proper form. The database cases are rows of a table: each runs a
 * small action on a freshly started data directory, and the fixture's check() catches the refusal
 * or compares the value returned. Two further tests need no database and pin down how Money and
 * Dec2 round and where their range ends.
 */
#include "data/DbError.h"
#include "data/LedgerEntries.h"
#include "data/Money.h"
#include "data/Refusal.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// What the store does with a mistake: refuse it with a message naming it, or
// store the sound value.
class StoreRefusals : public StartedDataDir {
  protected:
    struct Case {
        const char* name;
        // Does the work and returns the value to compare; for an expected refusal the return value
        // is not looked at.
        std::function<QVariant(Database&)> act;
        const char* refusal;  // part of the refusal's message; empty when none is expected
        // Compared as text, so the variant's own type need not match.
        QVariant stored;
    };

    static QVariant readBack(Database& db, const char* sql) {
        return db.scalar(QString::fromLatin1(sql));
    }

    // Runs the cases in order on one database, so rows stored by one case are there for the next.
    // The two exception types are the refusals expected; another one escapes and fails the test.
    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::string refusal;
            QVariant stored;
            try {
                stored = c.act(db());
            } catch (const DbError& e) {
                refusal = e.what();
            } catch (const Refusal& e) {
                refusal = e.what();
            }
            // Tests the first character, which is the terminating zero for an empty text. If a
            // refusal was expected and none came, the caught message is empty and the search below
            // fails.
            if (*c.refusal) {
                EXPECT_NE(refusal.find(c.refusal), std::string::npos) << "refusal: " << refusal;
            } else {
                EXPECT_EQ(refusal, "");
                EXPECT_EQ(stored.toString().toStdString(), c.stored.toString().toStdString());
            }
        }
    }
};

TEST_F(StoreRefusals, RefusesMistakesAndStoresSoundValues) {
    check({
        {"misspelt parameter",
         [](Database& db) {
             // The right name is bound as well, so the statement has all it needs and the extra,
             // misspelt one is the sole reason to refuse it.
             return QVariant(db.execute("UPDATE prefer SET coname=:name",
                                        {{":name", "ACME"}, {":nmae", "ACME"}}));
         },
         "Unknown parameter :nmae",
         {}},
        {"statement parameter left unbound",
         [](Database& db) {
             return QVariant(db.execute("INSERT INTO client (code, name) VALUES (:code, :name)",
                                        {{":code", "C1"}}));
         },
         "Parameter :name is not bound",
         {}},
        {"parameter no statement of a batch names",
         [](Database& db) {
             // A parameter is accepted if one statement of the batch names it: :a serves the first
             // and :b the second, while :c serves neither.
             return QVariant(
                 db.execute("DELETE FROM client WHERE code=:a; "
                            "DELETE FROM account WHERE code=:b",
                            {{":a", "X"}, {":b", "Y"}, {":c", "Z"}}));
         },
         "Unknown parameter :c",
         {}},
        {"unknown parameter of a query",
         [](Database& db) {
             return db.scalar("SELECT 1", {{":x", 1}});
         },
         "Unknown parameter :x",
         {}},
        {"double offered for money",
         [](Database& db) {
             // A double cannot hold 185.175 exactly, so an amount has to be bound as Money and not
             // as a floating-point number.
             return QVariant(
                 db.execute("INSERT INTO billdet (amt) VALUES (:amt)", {{":amt", 185.175}}));
         },
         "Parameter :amt is a floating-point number",
         {}},
        {"amount beyond the range of cents",
         [](Database&) { return QVariant::fromValue(Money::fromDouble(1e15)); },
         "outside the range of money",
         {}},
        {"Dec2 beyond the range of cents",
         [](Database&) { return QVariant(Dec2(-1e15)); },
         "outside the range of money",
         {}},
        {"Dec2 of NaN",
         [](Database&) { return QVariant(Dec2(std::numeric_limits<double>::quiet_NaN())); },
         "outside the range of money",
         {}},
        {"Dec2 of infinity",
         [](Database&) { return QVariant(Dec2(std::numeric_limits<double>::infinity())); },
         "outside the range of money",
         {}},
        {"rate times area in one multiplication",
         [](Database&) {
             // The product is 2 to the power of 70. Even after the division by 100 it is about
             // 1.18e19, above the 9.22e18 that 64 bits hold, so it must be refused and not wrap
             // round.
             return QVariant::fromValue(Money::fromCents(1LL << 40).timesHundredths(1LL << 30));
         },
         "outside the range of money",
         {}},
        {"a sum beyond the range of cents",
         [](Database&) {
             // One cent short of the highest value, so adding 2 passes the limit by exactly one.
             Money total = Money::fromCents(std::numeric_limits<std::int64_t>::max() - 1);
             total += Money::fromCents(2);
             return QVariant::fromValue(total);
         },
         "outside the range of money",
         {}},
        {"a difference beyond the range of cents",
         [](Database&) {
             // The lowest value less one, the same limit from below.
             return QVariant::fromValue(Money::fromCents(std::numeric_limits<std::int64_t>::min()) -
                                        Money::fromCents(1));
         },
         "outside the range of money",
         {}},
        {"the negation of the lowest cents",
         [](Database&) {
             // The lowest 64-bit number has no positive counterpart, as the range reaches one
             // further below zero than above it.
             return QVariant::fromValue(
                 -Money::fromCents(std::numeric_limits<std::int64_t>::min()));
         },
         "outside the range of money",
         {}},
        {"empty optional text of a ledger entry",
         [](Database& db) {
             // The optional texts are empty but not null strings, which must reach the table as
             // NULL and not as empty text.
             postAccountsEntry(db, {.acrecno = 1,
                                    .ref = QStringLiteral("R1"),
                                    .date = QDate(2024, 3, 15),
                                    .ref2 = QString(""),
                                    .chqno = QString(""),
                                    .desc = QString(""),
                                    .trantype = QStringLiteral("DN")});
             // Joining NULL with || gives NULL for the whole, so each column is first turned into
             // the word null. Three NULLs read as nullnullnull, while a stored empty text would
             // leave a gap.
             return readBack(db,
                             "SELECT CASE WHEN ref2 IS NULL THEN 'null' ELSE ref2 END || "
                             "CASE WHEN chqno IS NULL THEN 'null' ELSE chqno END || "
                             "CASE WHEN \"desc\" IS NULL THEN 'null' ELSE \"desc\" END "
                             "FROM acledger WHERE ref='R1'");
         },
         "", QStringLiteral("nullnullnull")},
    });
    // The refused statements must have changed nothing: no client was added and the company name
    // is still the seeded one.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM client").toLongLong(), 0);
    EXPECT_EQ(db().scalar("SELECT coname FROM prefer").toString().toStdString(),
              "YOUR COMPANY NAME");
}

// The embedded store's strict tables keep each column's own type: a fraction
// is refused where whole numbers belong, money is stored as whole cents and a
// real stays a real.
TEST_F(StoreRefusals, StrictTablesKeepTheirColumnsTypes) {
    check({
        {"REAL computed into a money column",
         [](Database& db) {
             // The fraction arises inside the SQL, where no check of parameters can see it:
             // 12345*150/100.0 is 18517.5. The strict column refuses it because it cannot become a
             // whole number without loss.
             return QVariant(db.execute("INSERT INTO billdet (amt) VALUES (12345*150/100.0)"));
         },
         "cannot store REAL value in INTEGER column",
         {}},
        {"REAL into a system table's integer column",
         [](Database& db) { return QVariant(db.execute("UPDATE prefer SET billnextno=1.5")); },
         "cannot store REAL value in INTEGER column",
         {}},
        {"money binds as cents",
         [](Database& db) {
             db.execute(
                 "INSERT INTO billdet (amt) VALUES (:amt)",
                 {{":amt", QVariant::fromValue(Money::fromCents(1851750).timesHundredths(1))}});
             return readBack(db, "SELECT typeof(amt) || ' ' || amt FROM billdet");
         },
         "", QStringLiteral("integer 18518")},
        {"a real value for a REAL column",
         [](Database& db) {
             // SqlReal marks the number as meant for a real column; a bare double, as in the test
             // above, is refused.
             db.execute("INSERT INTO repctrl (float1) VALUES (:f)",
                        {{":f", QVariant::fromValue(SqlReal{2.5})}});
             return readBack(db, "SELECT typeof(float1) || ' ' || float1 FROM repctrl");
         },
         "", QStringLiteral("real 2.5")},
    });
}

// Halves round away from zero: 12345 x 150 / 100 is 18517.5 and gives 18518, or -18518 if one
// factor is negative, and 1 x 50 gives 1 where 1 x 49 gives 0.
TEST(MoneyRounding, RateTimesAreaRoundsExactlyAsDec2) {
    struct Case {
        qint64 rateCents;
        qint64 areaHundredths;
        qint64 cents;
    };
    const Case cases[] = {
        {12345, 150, 18518},
        {12345, -150, -18518},
        {-12345, 150, -18518},
        {1, 50, 1},
        {1, 49, 0},
        {1, -50, -1},
        {250, 100, 250},
        {0, 12345, 0},
        {99999, 99999, 99998000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rateCents << " x " << c.areaHundredths);
        const Money amount = Money::fromCents(c.rateCents).timesHundredths(c.areaHundredths);
        EXPECT_EQ(amount.cents(), c.cents);
        // The same product worked out in doubles must come to the same cents, although a value
        // such as 185.175 has no exact binary form.
        EXPECT_EQ(amount.cents(), Money::fromDouble(static_cast<double>(c.rateCents) / 100.0 *
                                                    static_cast<double>(c.areaHundredths) / 100.0)
                                      .cents());
    }
}

TEST(MoneyRounding, TheLargestAmountsStillRound) {
    // 9e14 is 9e16 cents and still accepted. The limit lies below 1e15, well before 64-bit cents
    // would overflow, and holds on the negative side too.
    EXPECT_EQ(Money::fromDouble(9e14).cents(), 90000000000000000LL);
    EXPECT_EQ(Dec2(-9e14), -9e14);
    EXPECT_THROW(Money::fromDouble(-1e15), Refusal);
}

}  // namespace
