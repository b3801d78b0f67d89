#pragma once

#include <optional>

class Database;

// Scope guard: commits on commit(), rolls back when left without it. Nested
// guards become savepoints, so a caller's transaction covers the callee's work.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

  private:
    Database& db_;
    int level_;
    bool done_ = false;
};

// Scope of a long read made outside any transaction (a report's walk over a
// whole ledger). A server reads it inside a transaction, where a stream comes
// in batches instead of all its rows at once; the embedded store would take
// its write lock for a transaction, and reads there without one.
class ReadScope {
  public:
    explicit ReadScope(Database& db);

    // Ends the server's transaction, keeping what was written inside the scope.
    void close();

  private:
    std::optional<Transaction> tx_;
};
