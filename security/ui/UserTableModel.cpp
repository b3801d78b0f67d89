#include "security/ui/UserTableModel.h"

UserTableModel::UserTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void UserTableModel::setUsers(std::vector<UserRow> users) {
    beginResetModel();
    rows_ = std::move(users);
    pending_ = false;
    endResetModel();
}

int UserTableModel::appendPending() {
    const int row = static_cast<int>(rows_.size());
    beginInsertRows({}, row, row);
    // The record stays 0 until the row is saved, so it cannot be changed or deleted.
    rows_.push_back(UserRow{0, QStringLiteral("<New>"), 9, false});
    pending_ = true;
    endInsertRows();
    return row;
}

void UserTableModel::removePending() {
    if (!pending_)
        return;
    const int row = static_cast<int>(rows_.size()) - 1;
    beginRemoveRows({}, row, row);
    rows_.pop_back();
    pending_ = false;
    endRemoveRows();
}

int UserTableModel::rowOf(qint64 record) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].record == record)
            return static_cast<int>(i);
    }
    return -1;
}

int UserTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int UserTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UserTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const UserRow& row = user(index.row());
    if (role == Qt::DisplayRole) {
        return index.column() == NameColumn ? QVariant(row.name) : QVariant(row.access);
    }
    if (role == Qt::TextAlignmentRole && index.column() == AccessColumn) {
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant UserTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
        case NameColumn:
            return QStringLiteral("User's Name");
        case AccessColumn:
            return QStringLiteral("Access Level");
        default:
            return {};
    }
}
