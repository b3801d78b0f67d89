/*
 * Ties the general table store to a table name and a field list, so the columns read and written
 * are the same ones the account rules check.
 */
#pragma once

#include "masters/AccountRules.h"
#include "masters/MasterTableStore.h"

// Reading and writing `account` rows.
class AccountStore : public MasterTableStore<AccountRow> {
  public:
    explicit AccountStore(Database& db)
        : MasterTableStore(db, QStringLiteral("account"), accountFields()) {}
};

// Reading and writing `adjtype` rows.
class AdjustmentTypeStore : public MasterTableStore<AdjustmentTypeRow> {
  public:
    explicit AdjustmentTypeStore(Database& db)
        : MasterTableStore(db, QStringLiteral("adjtype"), adjustmentTypeFields()) {}
};
