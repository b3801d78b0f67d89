/*
 * Hashes passwords with libsodium and checks typed ones against a stored hash. Both directions
 * trim the text and encode it as UTF-8, and the two must stay alike or existing passwords stop
 * matching.
 */
#include "security/PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace {

void ensureSodium() {
    // The static initialiser runs once per process, so later calls only test the stored result.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

PasswordHashCost& currentCost() {
    static PasswordHashCost cost = PasswordHashCost::interactive();
    return cost;
}

}  // namespace

PasswordHashCost PasswordHashCost::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost PasswordHashCost::cheapest() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

void setPasswordHashCost(PasswordHashCost cost) {
    currentCost() = cost;
}

QString hashPassword(const QString& password) {
    ensureSodium();
    const QByteArray plain = password.trimmed().toUtf8();
    const PasswordHashCost cost = currentCost();
    char out[crypto_pwhash_STRBYTES];
    // Each call draws a fresh salt, so hashing one password twice gives different texts; compare
    // through passwordMatches, not by equality.
    if (crypto_pwhash_str(out, plain.constData(), static_cast<unsigned long long>(plain.size()),
                          cost.opsLimit, cost.memLimit) != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return QString::fromLatin1(out);
}

bool passwordMatches(const QString& typed, const QString& storedHash) {
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
    // The verifier needs a terminating zero within crypto_pwhash_STRBYTES, so a longer text is
    // turned away here, and an empty hash matches no password.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray plain = typed.trimmed().toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), plain.constData(),
                                    static_cast<unsigned long long>(plain.size())) == 0;
}
