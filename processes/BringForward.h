#pragma once

#include "processes/RunFeedback.h"

#include <QDate>
#include <QString>

class Database;

// The reference of brought-forward balances when the operator leaves it blank.
QString defaultBroughtForwardReference();
// The cut-off offered first: the last day of the program date's month.
QDate defaultCutOff(QDate programDate);

struct BringForwardOptions {
    QDate cutOff;
    // Replace each debtor's history up to the cut-off by one opening balance;
    // otherwise remove only settled bills with the documents that paid them.
    bool singleTotal = false;
    QString reference = defaultBroughtForwardReference();
};

struct BringForwardResult {
    int openingBalances = 0;
    int billsRemoved = 0;
    int receiptsRemoved = 0;
    int creditNotesRemoved = 0;
    // "Process completed successfully"
    QString message;
};

class BringForward {
  public:
    explicit BringForward(Database& db, RunFeedback feedback = {});

    // Nothing changes on failure (DbError) or refusal (Refusal).
    BringForwardResult run(const BringForwardOptions& options);

  private:
    void singleTotal(const BringForwardOptions& options, BringForwardResult& result);
    void settledItems(QDate cutOff, BringForwardResult& result);

    Database& db_;
    RunFeedback feedback_;
};
