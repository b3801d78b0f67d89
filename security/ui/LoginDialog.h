#pragma once

#include "security/LoginAttempt.h"
#include "ui/FieldForm.h"

class QLineEdit;
class OverwriteLineEdit;

// "Module Access Verification": a user name and password for one module, at
// start-up, for "Login New User" or to approve a single guarded action.
class LoginDialog : public FieldForm {
    Q_OBJECT
  public:
    LoginDialog(AppContext& ctx, qint64 moduleCode, const QString& caption,
                QWidget* parent = nullptr);

    // The user who passed; only meaningful after the dialog was accepted.
    LoginUser user() const { return user_; }

    OverwriteLineEdit* nameField() const;
    QLineEdit* passwordField() const;
    QPushButton* okButton() const { return saveButton(); }
    QPushButton* hintButton() const { return hint_; }
    QString moduleLine() const { return text("module"); }

  protected:
    void save() override;

  private:
    void markBlank(const char* field);
    void nameLeft();
    void passwordLeft();
    void showHint();
    void tell(const LoginCheck& check);

    LoginAttempt attempt_;
    LoginUser user_;
    QPushButton* hint_ = nullptr;
};
