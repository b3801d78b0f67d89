#pragma once

#include "ui/FieldForm.h"

class OverwriteLineEdit;

// Fixes, once, the company name printed on every report.
class CompanyNameDialog : public FieldForm {
    Q_OBJECT
  public:
    explicit CompanyNameDialog(AppContext& ctx, QWidget* parent = nullptr);

    OverwriteLineEdit* nameField() const;
    OverwriteLineEdit* reconfirmField() const;

  private:
    void save() override;
};
