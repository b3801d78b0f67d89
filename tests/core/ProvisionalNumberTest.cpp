#include "data/ProvisionalNumber.h"

#include <gtest/gtest.h>

TEST(ProvisionalNumber, FromHostAndAddress) {
    struct Case {
        const char* host;
        const char* address;
        qint64 expected;
    };
    const auto random = [](qint64 bound) { return bound - 1; };
    const std::vector<Case> cases = {
        {"desk1", "10.0.0.5", -10005},
        {"desk1", "192.168.1.10", -192168110},
        {"desk1", "3.1.1.1", -189999999},         // sorts above the limit text
        {"desk1", "214.74.83.647", -2147483647},  // exactly the limit
        {"desk1", "214.74.83.648", -189999999},
        {"desk1", "", -1},
        {"", "10.0.0.5", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(provisionalNumberFrom(QString::fromLatin1(c.host), QString::fromLatin1(c.address),
                                        random),
                  c.expected);
    }
}
