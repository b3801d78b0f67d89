#pragma once

#include "data/TableServices.h"
#include "security/PasswordAttempts.h"
#include "security/UserStore.h"
#include "ui/FieldForm.h"

#include <optional>

class ListPanel;
class UserTableModel;

// "Manage User Names and Passwords": browses the users and adds, changes or
// deletes one at a time. A change starts only after the user's existing
// password has been typed correctly.
class UsersDialog : public FieldForm {
    Q_OBJECT
  public:
    explicit UsersDialog(AppContext& ctx, QWidget* parent = nullptr);

    bool isEditing() const { return editing_ != Editing::None; }

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void save() override;

  private:
    enum class Editing { None, Adding, Changing };

    // Browsing the list (UsersDialog.cpp).
    void setUpList();
    void setUpFields();
    void setUpButtons();
    void reload(qint64 focusRecord);
    void showCurrent();
    void deleteCurrent();
    void closeDialog();
    void updateButtons();
    ListPanel* list() const;

    // Editing one user (UserEditing.cpp).
    void startAdd();
    void startChange();
    void leaveNewName();
    void leaveExistingPassword();
    void leaveAccessLevel();
    void acceptExistingPassword();
    bool markEntryProblems();
    void cancelEdit();
    void setEditable(std::initializer_list<const char*> names, bool on);
    bool leaveChecksApply(const char* name) const;
    UserEntry entry() const;
    std::optional<qint64> changingRecord() const;

    TableUse usersTable_;
    UserStore store_;
    PasswordAttempts attempts_;
    UserTableModel* model_ = nullptr;

    Editing editing_ = Editing::None;
    qint64 editRecord_ = 0;
    // The user being changed as the dialog showed it; only what differs is written.
    UserRow shownUser_;
    bool verified_ = false;
};
