#pragma once

#include <QDialog>

struct AppContext;
class OverwriteLineEdit;
class QGridLayout;

// Fixes, once, the company name printed on every report.
class CompanyNameDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CompanyNameDialog(AppContext& ctx, QWidget* parent = nullptr);

    OverwriteLineEdit* nameField() const { return name_; }
    OverwriteLineEdit* reconfirmField() const { return reconfirm_; }

  private:
    OverwriteLineEdit* addNameField(const QString& caption, int row, QGridLayout* grid);
    void save();

    AppContext& ctx_;
    OverwriteLineEdit* name_ = nullptr;
    OverwriteLineEdit* reconfirm_ = nullptr;
};
