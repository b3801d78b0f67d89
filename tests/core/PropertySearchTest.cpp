#include "data/Money.h"
#include "masters/PropertySearch.h"
#include "masters/SavedSearches.h"
#include "tests/QtPrinters.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>

namespace {

// Four properties: three with more than five rooms, one two-storey bungalow
// above five million, one at exactly five million.
class PropertySearchTest : public StartedDataDir {
  protected:
    void SetUp() override {
        StartedDataDir::SetUp();
        if (HasFatalFailure())
            return;
        add("P1", 6, 100, 600000000, "Bungalow (2 storeys)");
        add("P2", 7, 200, 500000000, "Bungalow (1 storey)");
        add("P3", 8, 100, 100000, "Apartment");
        add("P4", 2, 100, 5000000, "Shop");
    }

    void add(const char* code, int rooms, qint64 storeyCents, qint64 priceCents, const char* type) {
        db().execute(QStringLiteral("INSERT INTO property (code, rooms, storeys, price, proptype) "
                                    "VALUES (:code, :rooms, :storeys, :price, :type)"),
                     {{":code", QString::fromLatin1(code)},
                      {":rooms", rooms},
                      {":storeys", QVariant::fromValue(Money::fromCents(storeyCents))},
                      {":price", QVariant::fromValue(Money::fromCents(priceCents))},
                      {":type", QString::fromLatin1(type)}});
    }

    QString marked() {
        return db()
            .scalar(QStringLiteral("SELECT coalesce(group_concat(code, ','), '') FROM "
                                   "(SELECT code FROM property WHERE found ORDER BY code)"))
            .toString();
    }
};

TEST_F(PropertySearchTest, ConditionsMarkExactlyTheirMatches) {
    struct Case {
        const char* condition;
        QString marked;
        QString message;
    };
    const Case cases[] = {
        {"rooms>5", "P1,P2,P3", "3 properties found that match your criteria"},
        {"price>5000000", "P1", "1 property found that matches your criteria"},
        {"storeys=2", "P2", "1 property found that matches your criteria"},
        {"lower(proptype) like 'bungalow%' and price>5000000", "P1",
         "1 property found that matches your criteria"},
        {"rooms>100 -- nothing this big", "", "0 properties found that match your criteria"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        db().execute(QStringLiteral("UPDATE property SET found=1"));
        const property_search::Outcome outcome =
            property_search::run(db(), QString::fromLatin1(c.condition));
        EXPECT_TRUE(outcome.ok) << outcome.reason.toStdString();
        EXPECT_EQ(marked(), c.marked);
        EXPECT_EQ(outcome.message(), c.message);
    }
}

TEST_F(PropertySearchTest, BadOrHarmfulConditionsAreRefusedWithNothingMarked) {
    const char* const conditions[] = {
        "rooms>",
        "rooms>0 and (select count(*) from mnpsmain)>0",
        "exists(select 1 from sqlite_schema)",
        "rooms>0)); delete from client; select ((1",
        "load_extension('x') is null",
        "rooms>0)) returning (select password from mnpsmain limit 1",
    };
    db().execute(QStringLiteral("INSERT INTO client (code, name) VALUES ('C1', 'Kept')"));
    for (const char* condition : conditions) {
        SCOPED_TRACE(condition);
        db().execute(QStringLiteral("UPDATE property SET found=1"));
        const property_search::Outcome outcome =
            property_search::run(db(), QString::fromLatin1(condition));
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message(), property_search::kSearchFailed);
        EXPECT_EQ(marked(), QString());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM client")).toInt(), 1);
    }
    // The guard is gone afterwards: the program's own statements run as before.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM mnpsmain")).toInt(), 1);
}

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
    QString problem;
    const std::optional<qint64> added =
        saved_searches::update(db(), std::nullopt, "Big", "rooms>5", problem);
    ASSERT_TRUE(added.has_value()) << problem.toStdString();
    EXPECT_FALSE(saved_searches::add(db(), "Big", "rooms>6", problem).has_value());
    EXPECT_EQ(problem, QStringLiteral("Duplicate name found"));
    EXPECT_FALSE(saved_searches::add(db(), "  ", "rooms>6", problem).has_value());
    EXPECT_EQ(problem, QStringLiteral("Name cannot be blank"));
    EXPECT_TRUE(saved_searches::update(db(), added, "Big", "rooms>6", problem).has_value())
        << problem.toStdString();
    EXPECT_FALSE(
        saved_searches::update(db(), added, "Where there are 5 rooms", "x", problem).has_value());
    EXPECT_EQ(problem, QStringLiteral("Duplicate name found"));
    EXPECT_EQ(saved_searches::list(db()).size(), seeded + 1);
    saved_searches::remove(db(), *added);
    EXPECT_EQ(saved_searches::list(db()).size(), seeded);
}

}  // namespace
