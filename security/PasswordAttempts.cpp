/*
 * Counts down the tries left on a mismatch, stopping at zero; a match refills them.
 */
#include "security/PasswordAttempts.h"

#include "security/UserRules.h"

QString PasswordAttempts::attempt(bool matched) {
    if (matched) {
        reset();
        return QString();
    }
    if (left_ > 0)
        --left_;
    return wrongPasswordMessage(left_);
}
