/*
 * Checks that a search condition typed as SQL marks exactly the matching properties through their
 * found column, and that a condition which is refused, too costly or cancelled leaves none marked.
 * Tests set found on every row before a search, so marks left over from earlier would show up as
 * failures. Saved searches are covered as well: the seeded ones must run, and their names must
 * stay unique.
 */
#include "data/DbError.h"
#include "data/Money.h"
#include "data/Refusal.h"
#include "data/SqliteDatabase.h"
#include "masters/PropertySearch.h"
#include "masters/SavedSearches.h"
#include "tests/QtPrinters.h"
#include "tests/core/RowText.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Four properties: three with more than five rooms, one two-storey bungalow
// above five million, one at exactly five million.
class PropertySearchTest : public StartedDataDir {
  protected:
    void SetUp() override {
        StartedDataDir::SetUp();
        // A fatal assertion in the base SetUp ends just that function, so without this check the
        // inserts would go on with a store that may not be open.
        if (HasFatalFailure())
            return;
        // Prices are in cents: 600000000 is 6,000,000.00, and P2's 500000000 is exactly
        // 5,000,000.00, which a condition of more than 5000000 must leave out.
        add("P1", 6, 100, 600000000, "Bungalow (2 storeys)");
        add("P2", 7, 200, 500000000, "Bungalow (1 storey)");
        add("P3", 8, 100, 100000, "Apartment");
        add("P4", 2, 100, 5000000, "Shop");
    }

    // Storeys are written as Money like the price, so 200 stands for 2.00. A condition is written
    // in whole units, and storeys=2 has to find this row.
    void add(const char* code, int rooms, qint64 storeyCents, qint64 priceCents, const char* type) {
        db().execute(QStringLiteral("INSERT INTO property (code, rooms, storeys, price, proptype) "
                                    "VALUES (:code, :rooms, :storeys, :price, :type)"),
                     {{":code", QString::fromLatin1(code)},
                      {":rooms", rooms},
                      {":storeys", QVariant::fromValue(Money::fromCents(storeyCents))},
                      {":price", QVariant::fromValue(Money::fromCents(priceCents))},
                      {":type", QString::fromLatin1(type)}});
    }

    // Lists the codes of the marked properties in code order, so that a result can be compared as
    // one string.
    QString marked() {
        return joined(db(), "SELECT code FROM property WHERE found<>0 ORDER BY code");
    }
};

TEST_F(PropertySearchTest, ConditionsMarkExactlyTheirMatches) {
    struct Case {
        const char* condition;
        QString marked;
        QString message;
    };
    // The trailing SQL comment must not swallow whatever follows the condition in the full
    // statement. In the last case the smallest rooms value is 2, from P4, so rooms > 2 leaves P1,
    // P2 and P3; it also shows that a condition may use a WITH clause and read propsearch. The
    // messages switch to the singular for exactly one match.
    const Case cases[] = {
        {"rooms>5", "P1,P2,P3", "3 properties found that match your criteria"},
        {"price>5000000", "P1", "1 property found that matches your criteria"},
        {"storeys=2", "P2", "1 property found that matches your criteria"},
        {"lower(proptype) like 'bungalow%' and price>5000000", "P1",
         "1 property found that matches your criteria"},
        {"rooms>100 -- nothing this big", "", "0 properties found that match your criteria"},
        {"rooms > (with t(m) as (select min(rooms) from propsearch) select m from t)", "P1,P2,P3",
         "3 properties found that match your criteria"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        // Marks all four, so the search must clear the ones that do not match as well as set the
        // ones that do.
        db().execute(QStringLiteral("UPDATE property SET found=1"));
        const property_search::Outcome outcome =
            property_search::run(db(), QString::fromLatin1(c.condition));
        EXPECT_TRUE(outcome.ok) << outcome.reason.toStdString();
        EXPECT_EQ(marked(), c.marked);
        EXPECT_EQ(outcome.message(), c.message);
    }
}

TEST_F(PropertySearchTest, BadOrHarmfulConditionsAreRefusedWithNothingMarked) {
    // Besides plain syntax errors, these conditions close the surrounding brackets to add a
    // statement, read other tables directly or through a schema name, hide a table behind a WITH
    // clause that borrows the name propsearch, recurse, or call functions that are not permitted.
    // Each must end in the same general message.
    const char* const conditions[] = {
        "rooms>",
        "rooms>0 and (select count(*) from mnpsmain)>0",
        "exists(select 1 from sqlite_schema)",
        "rooms>0)); delete from client; select ((1",
        "load_extension('x') is null",
        "rooms>0)) returning (select password from mnpsmain limit 1",
        "record = (with t(x) as (select unicode(substr(password,1,1)) - 33 from sys.mnpsmain "
        "where name='q') select x from t)",
        "record = (with t(x) as (select length(password) from sys.mnpsmain) select x from t)",
        "exists (with propsearch as (select * from sys.mnpsmain) select 1 from propsearch)",
        "rooms < (select min(record) from main.client)",
        "record in (select arprecno from artobill)",
        "exists (select 1 from temp.sqlite_master)",
        "exists (select 1 from pragma_table_info('client'))",
        "rooms in (with recursive n(i) as (select 1 union all select i+1 from n) select i from n)",
        "length(randomblob(10)) > 0",
    };
    // This row shows that the condition carrying a delete changes nothing: the count of clients
    // has to stay 1 after each search.
    db().execute(QStringLiteral("INSERT INTO client (code, name) VALUES ('C1', 'Kept')"));
    for (const char* condition : conditions) {
        SCOPED_TRACE(condition);
        db().execute(QStringLiteral("UPDATE property SET found=1"));
        const property_search::Outcome outcome =
            property_search::run(db(), QString::fromLatin1(condition));
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message(), property_search::kSearchFailed);
        // The marks set just above must be gone too, so a refused search never leaves the previous
        // result standing.
        EXPECT_EQ(marked(), QString());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM client")).toInt(), 1);
    }
    // The guard is gone afterwards: the program's own statements run as before.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM mnpsmain")).toInt(), 1);
}

// Ten copies of the four properties joined: a million rows for each property.
const QString kEndless = QStringLiteral(
    "exists (select 1 from propsearch a, propsearch b, propsearch c, propsearch d, propsearch e, "
    "propsearch f, propsearch g, propsearch h, propsearch i, propsearch j "
    "where a.rooms+b.rooms+c.rooms+d.rooms+e.rooms+f.rooms+g.rooms+h.rooms+i.rooms+j.rooms < 0)");

// Uses the cancelled callback as a way into the middle of a running search: a second connection
// saves there, which shows that the search does not lock others out while it works.
TEST_F(PropertySearchTest, EndlessConditionStopsWhileAnotherWorkstationSaves) {
    SqliteDatabase other(embeddedStore(db(), "test").mainFile(),
                         embeddedStore(db(), "test").systemFile());
    // With no waiting time, a lock held by the search makes the other connection's update fail at
    // once instead of being hidden by a retry.
    sqlite3_busy_timeout(other.handle(), 0);
    QString otherFailed;
    int checks = 0;
    property_search::Limits limits;
    limits.maxSteps = 5'000'000;
    limits.cancelled = [&] {
        // The save happens on the first call only. Its error is kept as text and checked after the
        // search, so it does not travel up through the search itself.
        if (checks++ == 0) {
            try {
                other.execute(QStringLiteral("UPDATE property SET name='Sold' WHERE code='P4'"));
            } catch (const DbError& e) {
                otherFailed = QString::fromUtf8(e.what());
            }
        }
        // Never cancels, so the limit of 5,000,000 steps is what has to end this search.
        return false;
    };
    db().execute(QStringLiteral("UPDATE property SET found=1"));
    property_search::Outcome outcome = property_search::run(db(), kEndless, limits);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.stop, property_search::Stop::TooMuchWork);
    EXPECT_EQ(outcome.message(), property_search::kTooMuchWork);
    EXPECT_GT(checks, 0);
    EXPECT_EQ(otherFailed, QString());
    EXPECT_EQ(marked(), QString());
    // The other connection's change must outlast the search that was stopped around it.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT name FROM property WHERE code='P4'")).toString(),
              QStringLiteral("Sold"));

    db().execute(QStringLiteral("UPDATE property SET found=1"));
    // Back to the default step limit, so that the stop comes from the callback, which now says yes
    // the first time it is asked.
    limits.maxSteps = property_search::Limits{}.maxSteps;
    limits.cancelled = [] { return true; };
    outcome = property_search::run(db(), kEndless, limits);
    EXPECT_EQ(outcome.stop, property_search::Stop::Cancelled);
    EXPECT_EQ(outcome.message(), property_search::kCancelled);
    EXPECT_EQ(marked(), QString());

    // The limits end with the search.
    outcome = property_search::run(db(), QStringLiteral("rooms>5"));
    EXPECT_TRUE(outcome.ok) << outcome.reason.toStdString();
    EXPECT_EQ(outcome.found, 3);
}

// Checks that each stored script and example is accepted, not how many properties it finds.
TEST_F(PropertySearchTest, SeededSearchesAndFieldExamplesRun) {
    for (const saved_searches::Search& s : saved_searches::list(db())) {
        SCOPED_TRACE(s.script.toStdString());
        const property_search::Outcome outcome = property_search::run(db(), s.script);
        EXPECT_TRUE(outcome.ok) << outcome.reason.toStdString();
    }
    for (const saved_searches::Field& f : saved_searches::fields(db())) {
        SCOPED_TRACE(f.example.toStdString());
        const property_search::Outcome outcome = property_search::run(db(), f.example);
        EXPECT_TRUE(outcome.ok) << outcome.reason.toStdString();
    }
}

TEST_F(PropertySearchTest, SavedSearchesKeepTheirNamesUnique) {
    const std::size_t seeded = saved_searches::list(db()).size();
    // Without a record, update adds a new search and returns its record; with one, as further
    // down, it changes that search and returns the same record.
    const qint64 added = saved_searches::update(db(), std::nullopt, "Big", "rooms>5");
    // Turns the outcome into text: the refusal's message, or "not refused" when nothing was
    // thrown, so a missing refusal shows up in the comparison.
    const auto refusal = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const Refusal& refused) {
            EXPECT_EQ(refused.field(), QStringLiteral("name"));
            return refused.message();
        }
        return QStringLiteral("not refused");
    };
    EXPECT_EQ(refusal([&] { saved_searches::add(db(), "Big", "rooms>6"); }),
              QStringLiteral("Duplicate name found"));
    EXPECT_EQ(refusal([&] { saved_searches::add(db(), "  ", "rooms>6"); }),
              QStringLiteral("Name cannot be blank"));
    // A search may keep its own name, as the duplicate check leaves out the record being changed.
    EXPECT_EQ(saved_searches::update(db(), added, "Big", "rooms>6"), added);
    EXPECT_EQ(refusal([&] { saved_searches::update(db(), added, "Where there are 5 rooms", "x"); }),
              QStringLiteral("Duplicate name found"));
    // One more than at the start, so none of the refused calls left a row behind.
    EXPECT_EQ(saved_searches::list(db()).size(), seeded + 1);
    saved_searches::remove(db(), added);
    EXPECT_EQ(saved_searches::list(db()).size(), seeded);
}

}  // namespace
