/*
 * Checks the rules behind the property form and the way property types and properties depend on
 * each other. The rule functions return the reason to show, or an empty string when the input is
 * acceptable. Saving a type reports a refusal by throwing, while removing one returns its reason.
 * A property holds both the record of its type and a copy of the type's name, so a rename has to
 * be carried over in a separate step.
 */
#include "data/Money.h"
#include "data/Refusal.h"
#include "masters/PropertyRules.h"
#include "masters/PropertyStore.h"
#include "masters/PropertyTypes.h"
#include "tests/QtPrinters.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>

namespace {

using PropertyRegisterTest = StartedDataDir;

TEST_F(PropertyRegisterTest, FieldRulesGiveTheFormsReasons) {
    using namespace property_rules;
    EXPECT_EQ(blankProblem(QStringLiteral("  ")), QStringLiteral("Field cannot be blank"));
    EXPECT_EQ(blankProblem(QStringLiteral("x")), QString());
    EXPECT_EQ(areaProblem(QStringLiteral("0")), QStringLiteral("Field must be more than 0"));
    // A thousands separator is accepted in the text, so 1,200 counts as a number above 0.
    EXPECT_EQ(areaProblem(QStringLiteral("1,200")), QString());
    // Text that is no number gets the same reason as zero or a negative price; 0.01 below is the
    // smallest price that passes.
    for (const char* bad : {"", "0", "0.00", "-5", "abc"}) {
        EXPECT_EQ(priceProblem(QString::fromLatin1(bad)),
                  QStringLiteral("Field must be more than 0.00"))
            << bad;
    }
    EXPECT_EQ(priceProblem(QStringLiteral("0.01")), QString());
    // The second argument is the value for empty text: an empty string with 1 gives 1, while "4"
    // with 0 gives 4.
    EXPECT_EQ(spinValue(QString(), 1), 1);
    EXPECT_EQ(spinValue(QStringLiteral("4"), 0), 4);

    const qint64 p1 = property_store::insert(db(), {{"code", "P1"}, {"name", "First"}});
    EXPECT_EQ(codeProblem(db(), QStringLiteral("P1"), std::nullopt),
              QStringLiteral("Duplicate code found"));
    // With its own record given, a property may keep its code; without one, the same code counts
    // as a duplicate.
    EXPECT_EQ(codeProblem(db(), QStringLiteral("P1"), p1), QString());
    EXPECT_EQ(codeProblem(db(), QString(), std::nullopt), QStringLiteral("Field cannot be blank"));

    db().execute(QStringLiteral("UPDATE prefer SET date1='2024-01-01', date2='2024-12-31'"));
    EXPECT_EQ(listedProblem(db(), QDate()), QStringLiteral("Date cannot be blank"));
    // The first day after the period is already refused.
    EXPECT_EQ(listedProblem(db(), QDate(2025, 1, 1)),
              QStringLiteral("Date is not within the allowed date range"));
    EXPECT_EQ(listedProblem(db(), QDate(2024, 6, 1)), QString());
}

TEST_F(PropertyRegisterTest, TypesAreAddedRenamedAndCarriedIntoProperties) {
    const qint64 type = property_types::save(db(), std::nullopt, QStringLiteral("Chalet"));
    EXPECT_EQ(property_types::find(db(), QStringLiteral("Chalet")), type);
    try {
        property_types::save(db(), std::nullopt, QStringLiteral("Chalet"));
        // Reached when save does not throw; without it a missing refusal would let the test pass
        // unnoticed.
        ADD_FAILURE() << "a second Chalet was saved";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Duplicate name found"));
        EXPECT_EQ(e.field(), QStringLiteral("name"));
    }

    QVariantMap values = property_store::newProperty(db(), QDate(2024, 3, 1));
    values.insert(QStringLiteral("code"), QStringLiteral("P9"));
    // Just the type's record is set here; the insert has to fill in proptype with the name, as the
    // load below shows.
    values.insert(QStringLiteral("typerecno"), type);
    values.insert(QStringLiteral("price"), QVariant::fromValue(Money::fromCents(123456)));
    const qint64 property = property_store::insert(db(), values);
    EXPECT_EQ(property_store::load(db(), property).value("proptype").toString(),
              QStringLiteral("Chalet"));

    // Another workstation's change of a field this form did not edit survives.
    db().execute(QStringLiteral("UPDATE property SET owner='Other' WHERE record=:r"),
                 {{":r", property}});
    // The map holds the edited field alone, so owner and price must keep what the store has, not
    // what the form once loaded.
    property_store::update(db(), property, {{"name", "Renamed"}});
    const QVariantMap stored = property_store::load(db(), property);
    EXPECT_EQ(stored.value("owner").toString(), QStringLiteral("Other"));
    EXPECT_EQ(stored.value("name").toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(stored.value("price").toLongLong(), 123456);

    property_types::save(db(), type, QStringLiteral("Mountain Chalet"));
    // The property still carries the old name until this call copies the new one; afterwards no
    // type may be left with changed set.
    EXPECT_EQ(property_types::carryRenames(db()), 1);
    EXPECT_EQ(property_store::load(db(), property).value("proptype").toString(),
              QStringLiteral("Mountain Chalet"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM proptype WHERE changed<>0")).toInt(),
              0);

    // The type is refused while a property points at it, so the property has to be removed first.
    EXPECT_EQ(property_types::remove(db(), type),
              QStringLiteral("This record cannot be deleted because it is being used"));
    property_store::remove(db(), property);
    EXPECT_EQ(property_types::remove(db(), type), QString());
    EXPECT_FALSE(property_types::find(db(), QStringLiteral("Mountain Chalet")).has_value());
}

}  // namespace
