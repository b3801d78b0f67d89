#pragma once

#include "data/TableServices.h"
#include "security/PasswordAttempts.h"
#include "security/UserStore.h"

#include <QDialog>
#include <optional>

struct AppContext;
class FieldMarker;
class OverwriteLineEdit;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class UserTableModel;

// "Manage User Names and Passwords": browses the users and adds, changes or
// deletes one at a time. A change starts only after the user's existing
// password has been typed correctly.
class UsersDialog : public QDialog {
    Q_OBJECT
  public:
    explicit UsersDialog(AppContext& ctx, QWidget* parent = nullptr);

    bool isEditing() const { return editing_ != Editing::None; }

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Editing { None, Adding, Changing };

    QWidget* buildGrid();
    QGroupBox* buildNameGroup();
    QGroupBox* buildPasswordGroup();
    QWidget* buildLevelRow();
    QWidget* buildButtons();
    void buildForm();
    void wireFields();
    void chainTabOrder();

    void reload(qint64 focusRecord);
    void showCurrent();
    void startAdd();
    void startChange();
    void deleteCurrent();
    void leaveNewName();
    void leaveExistingPassword();
    void leaveAccessLevel();
    void acceptExistingPassword();
    void save();
    bool markEntryProblems();
    void cancelEdit();
    void closeDialog();
    void moveFocus(QWidget* field);
    void updateButtons();
    bool leaveChecksApply(QWidget* field) const;

    UserEntry entry() const;
    std::optional<qint64> changingRecord() const;

    AppContext& ctx_;
    TableUse usersTable_;
    UserStore store_;
    PasswordAttempts attempts_;
    UserTableModel* model_ = nullptr;
    FieldMarker* marker_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* existingName_ = nullptr;
    OverwriteLineEdit* newName_ = nullptr;
    OverwriteLineEdit* existingPassword_ = nullptr;
    OverwriteLineEdit* newPassword_ = nullptr;
    OverwriteLineEdit* verify_ = nullptr;
    OverwriteLineEdit* access_ = nullptr;
    QCheckBox* override_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;

    Editing editing_ = Editing::None;
    qint64 editRecord_ = 0;
    // The user being changed as the dialog showed it; only what differs is written.
    UserRow shownUser_;
    bool verified_ = false;
    // Set while the dialog itself moves the focus, so the fields it passes
    // are not checked as if the operator had left them.
    bool movingFocus_ = false;
};
