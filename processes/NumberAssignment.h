#pragma once

#include "data/LedgerEntries.h"
#include "processes/RunFeedback.h"

#include <QString>

class Database;

struct AssignmentResult {
    int assigned = 0;
    // Unassigned documents without lines: they draw no number and stay "?".
    int skipped = 0;
    // "Processing completed. 2 bills assigned." plus, when some were skipped,
    // " 1 bill without lines skipped."
    QString message;
};

// "Bill" or "Debit Note", as the assignment's caption and status show the kind.
QString assignmentNoun(DocumentKind kind);

// Numbers every unassigned bill or debit note in the order they were added
// and posts each to the debtors' and accounts ledgers.
class NumberAssignment {
  public:
    explicit NumberAssignment(Database& db, RunFeedback feedback = {});

    // kind is Bill or DebitNote. Nothing is written on failure
    // (DbError) or refusal (Refusal).
    AssignmentResult run(DocumentKind kind);

  private:
    Database& db_;
    RunFeedback feedback_;
};
