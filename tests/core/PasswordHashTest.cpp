/*
 * Hashes a password at two cost settings and checks the result both through libsodium directly and
 * through passwordMatches. The cost is a shared setting, so each pass holds a scope object that
 * puts the cheapest one back.
 */
#include "security/PasswordHash.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

namespace {

// Restores the test programs' cost, whatever a case chose.
class PasswordHashCostScope {
  public:
    explicit PasswordHashCostScope(PasswordHashCost cost) { setPasswordHashCost(cost); }
    ~PasswordHashCostScope() { setPasswordHashCost(PasswordHashCost::cheapest()); }
};

struct CostCase {
    const char* name;
    PasswordHashCost cost;
    const char* prefix;
};

// Whatever it cost to make, a hash is checked by the library from the
// parameters it carries.
TEST(PasswordHash, HashAtEveryCostIsArgon2idAndVerifiesFromItsOwnParameters) {
    const std::vector<CostCase> cases = {
        {"cheapest", PasswordHashCost::cheapest(), "$argon2id$v=19$m=8,t=1,p=1$"},
        {"interactive", PasswordHashCost::interactive(), "$argon2id$v=19$m=65536,t=2,p=1$"},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.name);
        PasswordHashCostScope scope(c.cost);
        // The blanks around the word are dropped before hashing: the six bytes of "Secret" verify
        // below.
        const QString hash = hashPassword(QStringLiteral(" Secret "));
        EXPECT_EQ(hash.left(static_cast<int>(std::string(c.prefix).size())).toStdString(),
                  c.prefix);
        const QByteArray stored = hash.toLatin1();
        EXPECT_EQ(crypto_pwhash_str_verify(stored.constData(), "Secret", 6), 0);
        EXPECT_TRUE(passwordMatches(QStringLiteral("Secret"), hash));
        EXPECT_FALSE(passwordMatches(QStringLiteral("secret"), hash));
        // Each hash gets its own random salt, so equal passwords must not give equal texts.
        EXPECT_NE(hashPassword(QStringLiteral("Secret")), hash);
    }
}

}  // namespace
