#include "security/PasswordChange.h"

#include "data/Database.h"
#include "data/Transaction.h"
#include "security/PasswordHash.h"

QString newPasswordProblem(const QString& newPassword, const QString& retyped) {
    const QString typed = newPassword.trimmed();
    if (typed.isEmpty())
        return QStringLiteral("Field cannot be blank");
    if (typed.size() > kPasswordWidth) {
        return QStringLiteral("Password cannot be longer than %1 characters").arg(kPasswordWidth);
    }
    if (retyped.trimmed() != typed) {
        return QStringLiteral("Retyped password does not match with new password");
    }
    return QString();
}

void changePassword(Database& db, qint64 userRecord, const QString& newPassword) {
    Transaction tx(db);
    db.execute(QStringLiteral("UPDATE mnpsmain SET password=:password WHERE record=:record"),
               {{":password", hashPassword(newPassword)}, {":record", userRecord}});
    tx.commit();
}
