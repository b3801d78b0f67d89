/*
 * Checks a new password and stores its hash. The three checks run from blank through length to the
 * retyped text, and the first failure is the one reported. changePassword adds its own transaction
 * around storePassword, which callers with a transaction already open use directly.
 */
#include "security/PasswordChange.h"

#include "data/Database.h"
#include "data/SecuritySeal.h"
#include "data/Transaction.h"
#include "security/PasswordHash.h"
#include "security/UserRules.h"

QString newPasswordProblem(const QString& newPassword, const QString& retyped) {
    if (const QString blank = blankProblem(newPassword); !blank.isEmpty())
        return blank;
    // Counts the trimmed text because hashPassword also drops the outer spaces: ten characters
    // with a space on each side still pass.
    if (newPassword.trimmed().size() > kPasswordLength) {
        return QStringLiteral("Password cannot be longer than %1 characters").arg(kPasswordLength);
    }
    return verifyProblem(newPassword, retyped);
}

void changePassword(Database& db, qint64 userRecord, const QString& newPassword) {
    Transaction tx(db);
    storePassword(db, userRecord, newPassword);
    tx.commit();
}

void storePassword(Database& db, qint64 userRecord, const QString& password) {
    db.execute(QStringLiteral("UPDATE mnpsmain SET password=:password WHERE record=:record"),
               {{":password", hashPassword(password)}, {":record", userRecord}});
    // Comes after the UPDATE so that the seal is made over the new hash.
    security_seal::sealUser(db, userRecord);
}
