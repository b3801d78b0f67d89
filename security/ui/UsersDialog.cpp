/*
 * Builds the user dialog from its field table and runs it while no edit is open: browsing,
 * deleting and closing. The constructor wires the list, then the fields, then the buttons, and
 * only then loads the rows. From there a change of the current row calls showCurrent, and reload
 * reads the store again after a write. The list's actions start the edits, and isEditing() decides
 * what showCurrent, deleteCurrent and reject may do meanwhile.
 */
#include "security/ui/UsersDialog.h"

#include "data/Session.h"
#include "security/UserRules.h"
#include "security/ui/UserTableModel.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"
#include "ui/ListPanel.h"
#include "ui/MessageService.h"
#include "ui/OverwriteLineEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>

namespace {

// The names are the keys by which widget(), text() and the setters find a field, so a rename here
// must be made there too. The letter after an ampersand is the field's shortcut and differs from
// row to row.
const FieldDef kFields[] = {
    {.name = "users", .label = "", .kind = FieldKind::List},
    {.name = "existingName",
     .label = "Existing:",
     .kind = FieldKind::Shown,
     .width = kUserNameLength,
     .group = "Name"},
    {.name = "newName", .label = "&New:", .width = kUserNameLength, .group = "Name"},
    {.name = "existingPassword",
     .label = "&Existing:",
     .kind = FieldKind::Secret,
     .width = kPasswordLength,
     .group = "Password"},
    {.name = "newPassword",
     .label = "Ne&w:",
     .kind = FieldKind::Secret,
     .width = kPasswordLength,
     .group = "Password"},
    {.name = "verifyPassword",
     .label = "Ve&rify:",
     .kind = FieldKind::Secret,
     .width = kPasswordLength,
     .group = "Password"},
    {.name = "accessLevel", .label = "&Access Level:", .width = 1},
    {.name = "override", .label = "&Override:", .kind = FieldKind::Check},
};

}  // namespace

UsersDialog::UsersDialog(AppContext& ctx, QWidget* parent)
    : FieldForm(ctx, kFields, {}, parent),
      usersTable_(ctx.session.tables(), QStringLiteral("mnpsmain")),
      store_(ctx.session.db()) {
    setWindowTitle(QStringLiteral("Manage User Names and Passwords"));
    setUpList();
    setUpFields();
    setUpButtons();
    reload(0);
    cancelEdit();
}

ListPanel* UsersDialog::list() const {
    return widgetAs<ListPanel>("users");
}

void UsersDialog::setUpList() {
    model_ = new UserTableModel(this);
    ListPanel* panel = list();
    panel->setModel(model_);
    QHeaderView* header = panel->grid()->horizontalHeader();
    header->setSectionResizeMode(UserTableModel::NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(UserTableModel::AccessColumn, QHeaderView::ResizeToContents);
    panel->setHint(QStringLiteral("INS=Add  ENTER/DBLCLICK=Change  DEL=Delete"));
    panel->setAddAction([this] { startAdd(); });
    panel->setChangeAction([this] { startChange(); });
    panel->setDeleteAction([this] { deleteCurrent(); });
    // Connected after setModel because a Qt view gets a new selection model along with its model.
    connect(panel->grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showCurrent(); });
}

void UsersDialog::setUpFields() {
    auto* access = widgetAs<OverwriteLineEdit>("accessLevel");
    // Accepts nothing or one digit: 7 passes, 12 does not. The empty case has to pass so the digit
    // can be deleted; leaveAccessLevel fills it in again.
    access->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), access));
    access->setSelectAllOnEntry(true);
    widget("override")->setLayoutDirection(Qt::RightToLeft);
    setLeave("newName", [this] { leaveNewName(); });
    setLeave("existingPassword", [this] { leaveExistingPassword(); });
    setLeave("newPassword", [this] {
        if (leaveChecksApply("newPassword"))
            marker().set(widget("newPassword"), blankProblem(text("newPassword")));
    });
    // Retyping newPassword later does not repeat this comparison; markEntryProblems makes it again
    // on saving.
    setLeave("verifyPassword", [this] {
        if (leaveChecksApply("verifyPassword")) {
            marker().set(widget("verifyPassword"),
                         verifyProblem(text("newPassword"), text("verifyPassword")));
        }
    });
    setLeave("accessLevel", [this] { leaveAccessLevel(); });
}

void UsersDialog::setUpButtons() {
    cancelButton()->setText(QStringLiteral("&Cancel"));
    cancelButton()->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
    QPushButton* close =
        addButton(QStringLiteral("Close"), "close", "window-close", [this] { closeDialog(); });
    // Close comes last, after the buttons of the user being edited.
    buttonRow()->removeWidget(close);
    buttonRow()->addWidget(close);
    setTabOrder(cancelButton(), close);
    connect(&marker(), &FieldMarker::countChanged, this, [this] { updateButtons(); });
}

void UsersDialog::reload(qint64 focusRecord) {
    model_->setUsers(store_.users());
    // rowOf gives -1 for a record that is not in the list, as with reload(0), and max turns that
    // into the first row.
    const int row = std::max(0, model_->rowOf(focusRecord));
    if (model_->rowCount() > 0)
        list()->setCurrentRow(row);
    showCurrent();
}

void UsersDialog::showCurrent() {
    const int row = list()->currentRow();
    if (row < 0) {
        setText("existingName", QString());
        if (!isEditing())
            setText("accessLevel", QString());
        return;
    }
    const UserRow& user = model_->user(row);
    setText("existingName", user.name);
    // During an edit this field holds what the user is typing, so a row change must not overwrite
    // it.
    if (!isEditing())
        setText("accessLevel", QString::number(user.access));
}

void UsersDialog::deleteCurrent() {
    const int row = list()->currentRow();
    if (isEditing() || row < 0)
        return;
    const qint64 record = model_->user(row).record;
    if (record <= 0)
        return;
    if (!context().messages.confirm(QStringLiteral("Are you sure you want to delete this user?")))
        return;
    store_.remove(record);
    reload(0);
    // Keeps the cursor where it was: with five users, deleting row 1 selects the next user, now at
    // row 1, and deleting row 4 selects row 3, the new last row.
    if (model_->rowCount() > 0)
        list()->setCurrentRow(std::min(row, model_->rowCount() - 1));
}

void UsersDialog::closeDialog() {
    cancelEdit();
    FieldForm::reject();
}

// During an edit this ends only the edit; a second call closes the dialog.
void UsersDialog::reject() {
    if (isEditing()) {
        cancelEdit();
        return;
    }
    FieldForm::reject();
}

// The edit is ended first so that a reject() reached from the base handler closes the dialog
// instead of stopping at the cancel.
void UsersDialog::closeEvent(QCloseEvent* event) {
    cancelEdit();
    FieldForm::closeEvent(event);
}

void UsersDialog::updateButtons() {
    cancelButton()->setEnabled(isEditing());
    saveButton()->setEnabled(isEditing() && verified_ && marker().count() == 0);
}
