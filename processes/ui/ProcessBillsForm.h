#pragma once

#include "processes/ui/RunForm.h"

// The three commands the one "Process Bills" form serves.
enum class ProcessBillsMode { BillingRun, AssignBills, AssignDebitNotes };

// Raises the month's unassigned bills, or numbers and posts the unassigned
// bills or debit notes. The form closes after one run.
class ProcessBillsForm : public RunForm {
    Q_OBJECT
  public:
    ProcessBillsForm(AppContext& ctx, ProcessBillsMode mode, QWidget* parent = nullptr);

    ProcessBillsMode mode() const { return mode_; }

  private:
    void save() override;
    QString billDateProblem();
    QString runOnce();

    ProcessBillsMode mode_;
};
