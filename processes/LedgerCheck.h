#pragma once

#include "processes/RunFeedback.h"

#include <QString>
#include <QStringList>
#include <functional>

class Database;
class LedgerBatch;

struct LedgerCheckOptions {
    // Post every client transaction and numbered document again, keeping
    // the opening balances.
    bool rebuild = false;
    // Check the ledgers against the documents and each document itself,
    // writing the reason into the `error` field of every unsound row.
    bool verify = true;
};

struct LedgerCheckResult {
    bool errorsFound = false;
    // The status box: each step followed by its result, as shown.
    QStringList lines;
    // "Rebuild and verification process completed"
    QString message;
};

// "Rebuild", "Rebuild and verification" or "Verification"; empty when neither is chosen.
QString ledgerCheckName(const LedgerCheckOptions& options);

// Rebuilds and verifies the three ledgers in one transaction.
class LedgerCheck {
  public:
    // lineDone receives each status-box line once its result is known.
    LedgerCheck(Database& db, RunFeedback feedback = {},
                std::function<void(const QString& line)> lineDone = {});

    // Nothing changes on failure (DbError) or when neither option is chosen
    // (Refusal).
    LedgerCheckResult run(const LedgerCheckOptions& options);

  private:
    void addLine(const QString& line);
    void rebuild();
    void rebuildClientTransactions(LedgerBatch& batch);
    void rebuildDocuments(int kind, LedgerBatch& batch);

    Database& db_;
    RunFeedback feedback_;
    std::function<void(const QString&)> lineDone_;
    LedgerCheckResult result_;
};
