/*
 * Takes one user through an add or a change, from opening the fields to writing the row. startAdd
 * and startChange set editing_ and lock the list, and the leave handlers then check a field as the
 * focus leaves it and may send the focus on. A change opens the new password and access fields
 * only once the existing password matches; verified_ holds that result, and an add starts with it
 * set. Saving, or running out of password attempts, ends in cancelEdit, which returns the dialog
 * to browsing.
 */
#include "security/UserRules.h"
#include "security/ui/UserTableModel.h"
#include "security/ui/UsersDialog.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"
#include "ui/ListPanel.h"
#include "ui/MessageService.h"
#include "ui/OverwriteLineEdit.h"

#include <QTableView>

void UsersDialog::setEditable(std::initializer_list<const char*> names, bool on) {
    for (const char* name : names)
        widget(name)->setEnabled(on);
}

void UsersDialog::startAdd() {
    if (isEditing())
        return;
    // Set before the new row is selected: the selection runs showCurrent, which leaves accessLevel
    // alone only while an edit is open.
    editing_ = Editing::Adding;
    editRecord_ = 0;
    // A new user has no existing password to verify.
    verified_ = true;
    list()->setCurrentRow(model_->appendPending());
    setEditable({"newName", "newPassword", "verifyPassword", "accessLevel", "override"}, true);
    setText("newName", QStringLiteral("<New>"));
    setText("accessLevel", QString::number(kHighestAccessLevel));
    setChecked("override", false);
    setEditable({"existingPassword"}, false);
    auto* name = widgetAs<OverwriteLineEdit>("newName");
    name->setSelectAllOnEntry(true);
    moveFocus(name);
    name->selectAll();
    list()->setEnabled(false);
    updateButtons();
}

void UsersDialog::startChange() {
    const int row = list()->currentRow();
    if (isEditing() || row < 0)
        return;
    const UserRow user = model_->user(row);
    if (user.record <= 0)
        return;
    editing_ = Editing::Changing;
    editRecord_ = user.record;
    shownUser_ = user;
    // Save stays off until acceptExistingPassword sets this, and failures from an earlier change
    // do not count against this one.
    verified_ = false;
    attempts_.reset();
    setEditable({"newName"}, true);
    setText("newName", user.name);
    setText("accessLevel", QString::number(user.access));
    setChecked("override", user.override);
    auto* name = widgetAs<OverwriteLineEdit>("newName");
    name->setSelectAllOnEntry(false);
    moveFocus(name);
    list()->setEnabled(false);
    updateButtons();
}

// cancelEdit clears editing_ before it moves the focus, so a leave handler set off by that move
// stops here instead of marking a field the user has abandoned.
bool UsersDialog::leaveChecksApply(const char* name) const {
    return isEditing() && widget(name)->isEnabled();
}

void UsersDialog::leaveNewName() {
    if (!leaveChecksApply("newName"))
        return;
    QWidget* name = widget("newName");
    const QString blank = blankProblem(text("newName"));
    marker().set(name, blank);
    if (!blank.isEmpty())
        return;
    const QString problem = store_.nameProblem(text("newName"), changingRecord());
    marker().set(name, problem);
    if (!problem.isEmpty()) {
        context().messages.error(problem);
        moveFocus(name);
        return;
    }
    if (editing_ == Editing::Changing && !verified_) {
        setEditable({"existingPassword"}, true);
        moveFocus(widget("existingPassword"));
    } else {
        moveFocus(widget("newPassword"));
    }
}

void UsersDialog::leaveExistingPassword() {
    if (!leaveChecksApply("existingPassword") || editing_ != Editing::Changing)
        return;
    QWidget* existing = widget("existingPassword");
    const QString blank = blankProblem(text("existingPassword"));
    marker().set(existing, blank);
    if (!blank.isEmpty())
        return;
    const QString problem =
        attempts_.attempt(store_.passwordMatches(editRecord_, text("existingPassword")));
    if (problem.isEmpty()) {
        acceptExistingPassword();
        return;
    }
    setText("existingPassword", QString());
    context().messages.error(problem);
    if (attempts_.exhausted()) {
        cancelEdit();
    } else {
        moveFocus(existing);
    }
}

void UsersDialog::acceptExistingPassword() {
    verified_ = true;
    setEditable({"newPassword", "verifyPassword", "accessLevel", "override"}, true);
    // Reads the user afresh, so save compares with the row as stored now, not as the list loaded
    // it. These fields were disabled until this moment, so no typing in them is lost.
    if (const auto user = store_.user(editRecord_)) {
        shownUser_ = *user;
        setText("accessLevel", QString::number(user->access));
        setChecked("override", user->override);
    }
    // Once typed correctly the password has done its work; keeping the field
    // closed stops a later edit from undoing the verification.
    moveFocus(widget("newPassword"));
    setEditable({"existingPassword"}, false);
    updateButtons();
}

void UsersDialog::leaveAccessLevel() {
    if (!leaveChecksApply("accessLevel"))
        return;
    if (text("accessLevel").trimmed().isEmpty())
        setText("accessLevel", QString::number(kHighestAccessLevel));
}

UserEntry UsersDialog::entry() const {
    return UserEntry{text("newName"), text("newPassword"), text("verifyPassword"),
                     text("accessLevel"), checked("override")};
}

std::optional<qint64> UsersDialog::changingRecord() const {
    if (editing_ == Editing::Changing)
        return editRecord_;
    return std::nullopt;
}

// Saving without having visited every field still runs each field's check,
// so an untouched blank password is never stored.
bool UsersDialog::markEntryProblems() {
    const UserEntry typed = entry();
    // All three results are computed, but only the first problem in this order is marked and
    // shown.
    const std::pair<const char*, QString> checks[] = {
        {"newName", store_.nameProblem(typed.name, changingRecord())},
        {"newPassword", blankProblem(typed.newPassword)},
        {"verifyPassword", verifyProblem(typed.newPassword, typed.verify)}};
    for (const auto& [name, problem] : checks) {
        if (problem.isEmpty())
            continue;
        marker().set(widget(name), problem);
        context().messages.error(problem);
        moveFocus(widget(name));
        return true;
    }
    return false;
}

void UsersDialog::save() {
    // markEntryProblems comes last because it shows a message and moves the focus, which must not
    // happen when there is no edit to save.
    if (!isEditing() || !verified_ || markEntryProblems())
        return;
    // Save can run before accessLevel was ever left, so the default from leaveAccessLevel is
    // applied here too.
    if (text("accessLevel").trimmed().isEmpty())
        setText("accessLevel", QString::number(kHighestAccessLevel));
    // Held locally because cancelEdit zeroes editRecord_ before reload needs the record to select.
    qint64 record = editRecord_;
    if (editing_ == Editing::Adding) {
        record = store_.add(entry());
    } else {
        store_.change(shownUser_, entry());
    }
    cancelEdit();
    reload(record);
}

// Also runs with no edit open, from the constructor and on closing. editing_ goes back to None
// first so that the focus move and the row removal count as browsing, and the list is enabled
// before it gets the focus, which a disabled widget cannot take. The loop blanks accessLevel;
// showCurrent fills it again at the end.
void UsersDialog::cancelEdit() {
    const bool wasAdding = editing_ == Editing::Adding;
    editing_ = Editing::None;
    editRecord_ = 0;
    verified_ = false;
    list()->setEnabled(true);
    moveFocus(list());
    if (wasAdding)
        model_->removePending();
    for (const char* name :
         {"newName", "existingPassword", "newPassword", "verifyPassword", "accessLevel"}) {
        setText(name, QString());
        widget(name)->setEnabled(false);
    }
    setChecked("override", false);
    setEditable({"override"}, false);
    marker().clearAll();
    updateButtons();
    showCurrent();
}
