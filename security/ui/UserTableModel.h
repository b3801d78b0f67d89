#pragma once

#include "security/UserStore.h"
#include "ui/RowTableModel.h"

// The read-only grid of users: name and access level, plus the row being
// added while an add is pending.
class UserTableModel : public RowTableModel<UserRow> {
  public:
    enum Column { NameColumn, AccessColumn, ColumnCount };

    explicit UserTableModel(QObject* parent = nullptr);

    void setUsers(std::vector<UserRow> users);
    // Appends the "<New>" row and returns its row number.
    int appendPending();
    void removePending();
    const UserRow& user(int r) const { return row(r); }
    // The row of a record, or -1.
    int rowOf(qint64 record) const {
        return find([record](const UserRow& u) { return u.record == record; });
    }

  private:
    bool pending_ = false;
};
