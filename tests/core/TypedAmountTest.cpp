/*
 * Checks how typed text becomes an amount in cents, with a default of 1.00 for blank entries.
 */
#include "debtors/DocumentRules.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedAmountTest, BlankTakesTheDefaultAndOtherTextIsReadTolerantly) {
    struct Case {
        const char* typed;
        qint64 cents;
    };
    // Unreadable text gives 0, not the default; 2.345 rounds to 235 cents.
    const Case cases[] = {
        {"", 100},    {"   ", 100},   {"12", 1200}, {"1,250.5", 125050},
        {"-5", -500}, {"2.345", 235}, {"abc", 0},   {"12a", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typedAmount(QString::fromLatin1(c.typed), Money::fromCents(100)).cents(), c.cents)
            << c.typed;
    }
}

}  // namespace
