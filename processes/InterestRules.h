#pragma once

#include "data/CodeRange.h"
#include "data/Money.h"

#include <QDate>
#include <QString>

// The interest settings of a debtor (or of its client when the debtor uses
// the client's): days before interest, yearly rate in percent, method,
// minimum per bill and grace days.
struct InterestSettings {
    int daysBefore = 0;
    Money ratePercent;
    int method = 0;
    Money minimum;
    int graceDays = 0;

    // Grace days count only for methods 13 and 14.
    int effectiveGraceDays() const { return method == 13 || method == 14 ? graceDays : 0; }
};

// Rate percent times amount times days over the year's days, rounded with
// Dec2 from the exact value (no floating point on the way).
Money interestAmount(Money ratePercent, Money amount, qint64 days, int daysInYear);

// One debtor-ledger row as the run reads it for a bill group.
struct InterestLedgerRow {
    QString trantype;
    QDate date;
    Money amount;
};

// The interest of one bill group (a bill or opening balance and the rows
// that carry its number), fed row by row in the group's order: the bill,
// then credit notes, then the rest.
class BillGroupInterest {
  public:
    BillGroupInterest(const InterestSettings& settings, QDate windowStart, QDate windowEnd,
                      int daysInYear);

    void add(const InterestLedgerRow& row);

    Money outstanding() const { return outstanding_; }
    QDate start() const { return start_; }
    // Zero when nothing is owed or the start lies after the window.
    Money interest() const;

  private:
    const InterestSettings& settings_;
    QDate windowStart_;
    QDate windowEnd_;
    int daysInYear_;
    Money outstanding_;
    QDate start_;
};

// Which date field the operator is leaving in the interest window.
enum class WindowField { Start, End };

// The mark for the field being left, or empty when the window is in order.
QString interestWindowProblem(QDate start, QDate end, WindowField leaving);
