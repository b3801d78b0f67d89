#pragma once

#include "debtors/DebtorDocument.h"
#include "processes/InterestRules.h"
#include "processes/RunFeedback.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;
class Query;

struct InterestRunOptions {
    // Code ranges; a blank start or end covers everything on that side.
    QString clientFrom;
    QString clientTo;
    QString debtorFrom;
    QString debtorTo;
    // Bills falling due within this window bear interest up to its end.
    QDate windowStart;
    QDate windowEnd;
    // Replace the unassigned interest debit notes of earlier runs.
    bool clearUnassignedFirst = true;
    // The date of the debit notes written.
    QDate programDate = QDate::currentDate();
};

struct InterestRunResult {
    int debitNotesCreated = 0;
    // "Interest charges computed successfully. 2 interest debit notes created."
    QString message;
};

// Computes late-payment interest per bill group from the debtors' ledger and
// writes it as one unassigned interest debit note per debtor, one line per bill.
class InterestRun {
  public:
    explicit InterestRun(Database& db, RunFeedback feedback = {});

    // Nothing is written on failure (DbError) or a refused window (Refusal).
    InterestRunResult run(const InterestRunOptions& options);

  private:
    struct ChargedDebtor {
        qint64 record;
        QString code;
        InterestSettings settings;
    };
    int computeCharges(const InterestRunOptions& options);
    int chargeDebtors(const std::vector<ChargedDebtor>& span, const InterestRunOptions& options,
                      int daysInYear, ProgressCounter& progress);
    struct Note {
        qint64 debtor;
        std::vector<InterestLine> lines;
        Money total;
    };
    std::optional<Note> chargeDebtor(const ChargedDebtor& debtor, const InterestRunOptions& options,
                                     int daysInYear, Query& q, bool& haveRow);
    void writeNotes(const std::vector<Note>& notes, QDate date);

    Database& db_;
    RunFeedback feedback_;
    qint64 interestAccount_ = 0;
};
