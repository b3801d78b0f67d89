#pragma once

#include "ui/FieldForm.h"

class DateField;

// Chooses the date the program treats as today for the rest of the run.
// At start-up it asks the operator to select it; later it changes it.
class ProgramDateDialog : public FieldForm {
    Q_OBJECT
  public:
    ProgramDateDialog(AppContext& ctx, bool atStartup, QWidget* parent = nullptr);

    DateField* newDateField() const;
    QPushButton* confirmButton() const { return saveButton(); }

  protected:
    void save() override;

  private:
    QString newDateProblem(bool leaving) const;
};
