/*
 * Adds two client-specific operations to the general table store: a test for an empty table and
 * the copying of stop flags to debtors.
 */
#include "masters/ClientStore.h"

ClientStore::ClientStore(Database& db)
    : MasterTableStore(db, QStringLiteral("client"), clientFields()), db_(db) {}

bool ClientStore::isEmpty() const {
    return tableIsEmpty(db_, QStringLiteral("client"));
}

int ClientStore::copyStopFlagsToDebtors(qint64 client, bool stopBillClicked,
                                        bool stopInterestClicked) {
    QStringList sets;
    // The value comes from the stored client row, so the client must be saved first. A flag that
    // was not clicked is left out, and the debtors keep theirs.
    if (stopBillClicked)
        sets << QStringLiteral("stopbill=(select stopbill from client where record=:client)");
    if (stopInterestClicked)
        sets << QStringLiteral("stopint=(select stopint from client where record=:client)");
    if (sets.isEmpty())
        return 0;
    Transaction tx(db_);
    const int changed = db_.execute(QStringLiteral("UPDATE ardata SET %1 WHERE clrecno=:client")
                                        .arg(sets.join(QStringLiteral(", "))),
                                    {{":client", client}});
    tx.commit();
    return changed;
}
