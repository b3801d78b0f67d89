#pragma once

#include "data/LedgerEntries.h"
#include "data/ScratchTable.h"

#include <QString>

class Database;
struct DocumentEntries;
struct ClientTransactionEntries;

// Ledger entries written many at a time, for a run that posts thousands of
// documents inside its one transaction. A statement on a ledger keeps a
// journal of its own because of the ledgers' triggers; written one row a
// statement, that journal cost more than the row. The entries gather in
// scratch tables of the ledgers' columns and move into the ledgers with one
// statement per ledger every few thousand rows, in the order they came, so
// the ledgers end up as posting entry by entry leaves them.
class LedgerBatch {
  public:
    explicit LedgerBatch(Database& db);
    LedgerBatch(const LedgerBatch&) = delete;
    LedgerBatch& operator=(const LedgerBatch&) = delete;

    void add(const DocumentEntries& entries);
    void add(const ClientTransactionEntries& entries);
    // Moves what is gathered into the ledgers; the run calls it when done.
    // Left without it (an error), the caller's transaction drops the rest.
    void flush();

  private:
    struct Target {
        Target(Database& db, LedgerKind kind);
        void moveInto(Database& db) const;
        LedgerKind kind;
        ScratchTable scratch;
        QString insert;
    };
    void counted(int rows);

    Database& db_;
    Target accounts_;
    Target clients_;
    Target debtors_;
    int gathered_ = 0;
};
