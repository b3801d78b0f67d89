#include "security/PasswordHash.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Hashes made here guard nothing; at the program's cost they would
    // dominate the suite's time.
    setPasswordHashCost(PasswordHashCost::cheapest());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
