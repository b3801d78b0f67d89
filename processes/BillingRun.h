#pragma once

#include "data/Money.h"
#include "processes/RunFeedback.h"

#include <QDate>
#include <QString>

class Database;

// "01/03/2024-31/03/2024": the first and last day of the bill date's month,
// the description of every line the run writes.
QString billingPeriodText(QDate billDate);

struct BillingRunResult {
    int billsAdded = 0;
    // "Processing completed. 3 bills added."
    QString message;
};

// Raises one unassigned bill ("?") per debtor due in the bill date's month,
// with one line per positive standing item; nothing is numbered or posted.
class BillingRun {
  public:
    explicit BillingRun(Database& db, RunFeedback feedback = {});

    // clearUnassignedFirst removes every unassigned bill, also hand-made ones,
    // before the new bills are written. Nothing is written on
    // failure (DbError) or refusal (Refusal).
    BillingRunResult run(QDate billDate, bool clearUnassignedFirst);

  private:
    void clearUnassigned();
    int writeBills(QDate billDate);

    Database& db_;
    RunFeedback feedback_;
};
