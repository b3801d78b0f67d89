#pragma once

#include "processes/ui/RunForm.h"

// Shrinks the debtors' side of the books at a cut-off date: into one opening
// balance per debtor, or by removing only the settled bills with what paid
// them. The form stays open for another run.
class BringForwardForm : public RunForm {
    Q_OBJECT
  public:
    explicit BringForwardForm(AppContext& ctx, QWidget* parent = nullptr);

  private:
    void save() override;
    void singleTotalToggled(bool on);
    QString cutOffProblem();
    QString reference();
};
