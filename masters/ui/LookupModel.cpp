#include "masters/ui/LookupModel.h"

#include <algorithm>

LookupModel::LookupModel(const LookupKind& kind, std::vector<LookupRow> rows, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind), rows_(std::move(rows)) {}

int LookupModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LookupModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return kind_.showsClient ? 3 : 2;
}

QString LookupModel::cell(const LookupRow& row, int column) const {
    switch (column) {
        case 0:
            return row.key;
        case 1:
            return row.name;
        default:
            return row.client;
    }
}

QVariant LookupModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return cell(rows_[static_cast<size_t>(index.row())], index.column());
}

QVariant LookupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
        case 0:
            return kind_.keyCaption;
        case 1:
            return kind_.nameCaption;
        case 2:
            return QStringLiteral("Client");
        default:
            return {};
    }
}

void LookupModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<LookupRow> previous = rows_;
    std::vector<int> sorted(rows_.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = static_cast<int>(i);
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        const int c =
            QString::compare(cell(previous[size_t(a)], column), cell(previous[size_t(b)], column));
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    std::vector<int> newRowOf(rows_.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        rows_[i] = previous[size_t(sorted[i])];
        newRowOf[size_t(sorted[i])] = static_cast<int>(i);
    }
    QModelIndexList after;
    for (const QModelIndex& index : before) {
        after << this->index(newRowOf[size_t(index.row())], index.column());
    }
    changePersistentIndexList(before, after);
    sortColumn_ = column;
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString LookupModel::key(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    return rows_[static_cast<size_t>(row)].key;
}

int LookupModel::rowOfKey(const QString& key) const {
    const auto it = std::find_if(rows_.begin(), rows_.end(),
                                 [&](const LookupRow& row) { return row.key == key; });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

int LookupModel::firstRowStartingWith(int column, const QString& text) const {
    if (text.isEmpty())
        return -1;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (cell(rows_[i], column).startsWith(text, Qt::CaseInsensitive))
            return static_cast<int>(i);
    }
    return -1;
}
