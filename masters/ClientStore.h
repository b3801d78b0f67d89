#pragma once

#include "masters/ClientRules.h"
#include "masters/MasterTableStore.h"

// Reading and writing `client` rows.
class ClientStore : public MasterTableStore<ClientRow> {
  public:
    explicit ClientStore(Database& db);

    bool isEmpty() const;

    // After the stop-flag question was answered Yes: gives every debtor of
    // the client the client's stored value of each clicked flag, in one
    // transaction. Returns the number of debtors changed.
    int copyStopFlagsToDebtors(qint64 client, bool stopBillClicked, bool stopInterestClicked);

  private:
    Database& db_;
};
