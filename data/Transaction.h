#pragma once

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
