#pragma once

#include "security/UserStore.h"

#include <QAbstractTableModel>
#include <vector>

// The read-only grid of users: name and access level, plus the row being
// added while an add is pending.
class UserTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { NameColumn, AccessColumn, ColumnCount };

    explicit UserTableModel(QObject* parent = nullptr);

    void setUsers(std::vector<UserRow> users);
    // Appends the "<New>" row and returns its row number.
    int appendPending();
    void removePending();
    const UserRow& user(int row) const { return rows_.at(static_cast<size_t>(row)); }
    // The row of a record, or -1.
    int rowOf(qint64 record) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::vector<UserRow> rows_;
    bool pending_ = false;
};
