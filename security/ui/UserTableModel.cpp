#include "security/ui/UserTableModel.h"

UserTableModel::UserTableModel(QObject* parent)
    : RowTableModel<UserRow>(
          {{QStringLiteral("User's Name"), [](const UserRow& u) { return u.name; }},
           {QStringLiteral("Access Level"), [](const UserRow& u) { return u.access; },
            Qt::AlignRight | Qt::AlignVCenter}},
          parent) {}

void UserTableModel::setUsers(std::vector<UserRow> users) {
    pending_ = false;
    setRows(std::move(users));
}

int UserTableModel::appendPending() {
    pending_ = true;
    // The record stays 0 until the row is saved, so it cannot be changed or deleted.
    return appendRow(UserRow{0, QStringLiteral("<New>"), 9, false});
}

void UserTableModel::removePending() {
    if (!pending_)
        return;
    pending_ = false;
    removeLastRow();
}
