#include "app/ui/TodoModel.h"

#include "data/DateUtil.h"

#include <QBrush>
#include <QColor>

namespace {

QColor colourOf(TodoColour colour) {
    switch (colour) {
        case TodoColour::Aqua:
            return QColor(0, 255, 255);
        case TodoColour::Yellow:
            return QColor(255, 255, 0);
        case TodoColour::Orange:
            return QColor(255, 144, 33);
        case TodoColour::Lime:
            return QColor(0, 255, 0);
        case TodoColour::White:
            return QColor(255, 255, 255);
        case TodoColour::Normal:
            break;
    }
    return {};
}

}  // namespace

TodoModel::TodoModel(QObject* parent) : QAbstractTableModel(parent) {}

void TodoModel::setRows(std::vector<TodoRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

qint64 TodoModel::recordAt(int row) const {
    if (row < 0 || row >= rowCount())
        return 0;
    return rows_[static_cast<size_t>(row)].item.record;
}

int TodoModel::rowOf(qint64 record) const {
    for (int row = 0; row < rowCount(); ++row) {
        if (recordAt(row) == record)
            return row;
    }
    return -1;
}

int TodoModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TodoModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TodoModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TodoRow& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return display(row, index.column());
        case Qt::CheckStateRole:
            if (index.column() != Archived)
                return {};
            return row.item.archived ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            if (index.column() == EntryDate || index.column() == DueDate)
                return int(Qt::AlignCenter);
            if (index.column() == GraceDays || index.column() == DaysDue)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Qt::BackgroundRole:
            return background(row);
        case Qt::ForegroundRole:
            return QBrush(Qt::black);
        default:
            return {};
    }
}

QVariant TodoModel::display(const TodoRow& row, int column) const {
    switch (column) {
        case EntryDate:
            return displayDate(row.item.entryDate);
        case Description:
            return row.item.description;
        case GraceDays:
            return row.graceDaysText;
        case DueDate:
            return displayDate(row.item.dueDate);
        case DaysDue:
            return row.daysDue ? QVariant(*row.daysDue) : QVariant();
        case RaisedBy:
            return row.item.raisedBy;
        case ToDoBy:
            return row.item.toDoBy;
        default:
            return {};
    }
}

QVariant TodoModel::background(const TodoRow& row) const {
    // An undated open item cannot be near or past its due date; an archived
    // one is painted as archived whatever its dates.
    if (!row.daysDue && !row.item.archived)
        return {};
    const QColor colour =
        colourOf(todoRowColour(row.graceDaysText, row.daysDue.value_or(0), row.item.archived));
    return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
}

QVariant TodoModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const captions[kColumnCount] = {"Entry Date", "Description", "Grace Days",
                                                       "Due Date",   "Days Due",    "Raised By",
                                                       "To Do By",   "Archived"};
    if (section < 0 || section >= kColumnCount)
        return {};
    return QString::fromLatin1(captions[section]);
}

Qt::ItemFlags TodoModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
