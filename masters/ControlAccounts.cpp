/*
 * Tests whether the control account a command depends on exists, and words the refusal when it
 * does not.
 */
#include "masters/ControlAccounts.h"

#include "data/Database.h"

bool controlAccountExists(Database& db, AccountCheck check) {
    if (check == AccountCheck::None)
        return true;
    // None has already returned, so whatever is not ClientsControl here is DebtorsControl and
    // looks for type DR.
    const QString type =
        check == AccountCheck::ClientsControl ? QStringLiteral("CL") : QStringLiteral("DR");
    return db
        .scalar(QStringLiteral("SELECT 1 FROM account WHERE actype=:t LIMIT 1"), {{":t", type}})
        .isValid();
}

QString missingControlAccountMessage(AccountCheck check) {
    return check == AccountCheck::ClientsControl
               ? QStringLiteral("Account type for 'Client Control' not found")
               : QStringLiteral("Account type for 'Debtors' Control' not found");
}
