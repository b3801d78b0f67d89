#pragma once

#include "processes/InterestRules.h"
#include "processes/ui/RunForm.h"

// Computes late-payment interest for a range of clients and debtors over a
// date window and writes it as unassigned interest debit notes. The form
// stays open for another run.
class InterestChargesForm : public RunForm {
    Q_OBJECT
  public:
    explicit InterestChargesForm(AppContext& ctx, QWidget* parent = nullptr);

  private:
    void save() override;
    QString windowCheck(WindowField leaving);
    QDate windowDate(WindowField field);
    QDate defaultDate(WindowField field) const;
};
