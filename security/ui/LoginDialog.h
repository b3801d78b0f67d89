#pragma once

#include "security/LoginAttempt.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class FieldMarker;
class OverwriteLineEdit;
struct AppContext;

// "Module Access Verification": a user name and password for one module, at
// start-up, for "Login New User" or to approve a single guarded action.
class LoginDialog : public QDialog {
    Q_OBJECT
  public:
    LoginDialog(AppContext& ctx, qint64 moduleCode, const QString& caption,
                QWidget* parent = nullptr);

    // The user who passed; only meaningful after the dialog was accepted.
    LoginUser user() const { return user_; }

    OverwriteLineEdit* nameField() const { return name_; }
    QLineEdit* passwordField() const { return password_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* hintButton() const { return hint_; }
    QString moduleLine() const;

  private:
    void buildForm();
    void wireFields();
    void nameLeft();
    void passwordLeft();
    void showHint();
    void confirm();
    void tell(const LoginCheck& check);
    void markBlank(QWidget* field, const QString& text);

    AppContext& ctx_;
    LoginAttempt attempt_;
    LoginUser user_;
    FieldMarker* marker_ = nullptr;
    OverwriteLineEdit* name_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLabel* module_ = nullptr;
    QPushButton* hint_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // Set while a field's check moves the focus, so the field that loses it
    // on the way is not checked as if the operator had left it.
    bool checking_ = false;
};
