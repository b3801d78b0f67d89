#pragma once

#include "data/DocumentKind.h"

#include <QString>
#include <vector>

class Database;

// The ledgers a source's rows are compared in.
enum LedgerFlag { DebtorsLedger = 1, ClientsLedger = 2, AccountsLedger = 4 };

// One source whose ledger rows are not those its posting writes: rows
// missing, extra, or differing in party, date, reference, amount, account or
// text. `ledgers` holds the LedgerFlag of each ledger that differs.
struct LedgerDifference {
    qint64 record = 0;
    // False for rows whose source is gone or still waits for its number.
    bool sourceKnown = true;
    int ledgers = 0;
};

// Sets the rows posting writes for every numbered document of the kind
// against the debtors' and accounts ledger rows of that kind. Each side is
// read once, in one pass.
std::vector<LedgerDifference> documentLedgerDifferences(Database& db, DocumentKind kind);
// The same for client transactions in the clients' and accounts ledgers.
std::vector<LedgerDifference> clientTransactionLedgerDifferences(Database& db);

// "the debtors' ledger and the accounts ledger"
QString ledgerNames(int ledgers);
