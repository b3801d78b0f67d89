#pragma once

#include "ui/FieldForm.h"

// Asks for the report format password; a right one opens the designer to the
// operator for the rest of the run, a wrong one says nothing and leaves it shut.
class FormatAccessDialog : public FieldForm {
    Q_OBJECT
  public:
    FormatAccessDialog(AppContext& ctx, const QString& password, QWidget* parent = nullptr);

  protected:
    void save() override;

  private:
    QString password_;
};
