#pragma once

#include "processes/RunFeedback.h"

#include <QString>
#include <functional>

class Database;

// Checks the three ledgers against the documents and each document itself,
// writing the reason into the `error` field of every unsound row. Runs inside
// the ledger check's transaction; each status-box line goes to lineDone once
// its result is known.
class LedgerVerifier {
  public:
    LedgerVerifier(Database& db, RunFeedback& feedback,
                   std::function<void(const QString& line)> lineDone);

    // True when any error was found.
    bool run();

  private:
    void addLine(const QString& line);
    bool verifyBalance();
    bool verifyReferences();
    bool verifyClientTransactions();
    bool verifyDocuments(int kind);
    bool verifyPostings();

    Database& db_;
    RunFeedback& feedback_;
    std::function<void(const QString&)> lineDone_;
};
