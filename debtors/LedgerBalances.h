#pragma once

#include "data/Money.h"

#include <QString>
#include <vector>

class Database;

// A debtor's or client's balance: the sum of its ledger entries, positive
// when it owes the office.
struct PartyBalance {
    qint64 record = 0;
    QString code{};
    QString name{};
    Money balance{};
};

std::vector<PartyBalance> debtorBalances(Database& db);
std::vector<PartyBalance> clientBalances(Database& db);

struct AccountsTotals {
    Money debit{};
    Money credit{};
};
AccountsTotals accountsLedgerTotals(Database& db);
