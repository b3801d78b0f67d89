/*
 * Holds the reminder rows in memory and presents them as a flat, partly editable table. An edit
 * enters through setData(), is corrected and stored in the row by apply(), is announced to the
 * views and is then handed to the changed callback. Writing to the database is left to that
 * callback, so the model itself never learns whether the row was stored.
 */
#include "processes/ui/ReminderModel.h"

#include "data/DateUtil.h"

ReminderModel::ReminderModel(std::function<void(const ReminderRow&)> changed,
                             std::function<void(const CellCheck&)> told, QObject* parent)
    : QAbstractTableModel(parent), changed_(std::move(changed)), told_(std::move(told)) {}

void ReminderModel::setRows(std::vector<ReminderRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int ReminderModel::rowCount(const QModelIndex& parent) const {
    // A table has no rows below its cells, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReminderModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReminderModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes outside the table as well as invalid ones, so the checked access in row()
    // does not throw.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ReminderRow& r = row(index.row());
    // The flag is shown by its tick box alone; other roles get nothing, which keeps text out of
    // the cell.
    if (index.column() == Circular) {
        if (role == Qt::CheckStateRole)
            return r.circular ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
        case ClientCode:
            return r.clientCode;
        case DebtorCode:
            return r.debtorCode;
        case DebtorName:
            return r.debtorName;
        case LetterType:
            return r.letterType;
        case FirstSent:
            return displayDate(r.firstSent);
        default:
            return {};
    }
}

QVariant ReminderModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kCaptions[ColumnCount] = {"Client",   "Debtor",   "Debtor's Name",
                                                       "Ltr Type", "1st Sent", "Circular"};
    if (section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(kCaptions[section]);
}

Qt::ItemFlags ReminderModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    switch (index.column()) {
        case LetterType:
        case FirstSent:
            return base | Qt::ItemIsEditable;
        case Circular:
            return base | Qt::ItemIsUserCheckable;
        default:
            return base;
    }
}

bool ReminderModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const int column = index.column();
    // A column accepts just its own role: text for the letter type and the date, a check state for
    // the circular flag. The rest is refused before the row is touched.
    const bool edit = (column == LetterType || column == FirstSent) && role == Qt::EditRole;
    const bool tick = column == Circular && role == Qt::CheckStateRole;
    if (!edit && !tick)
        return false;
    ReminderRow& r = rows_.at(static_cast<std::size_t>(index.row()));
    apply(r, column, value);
    // The range runs from the letter type to the circular flag, not just over the edited cell,
    // because a new letter type can also clear the first-sent date.
    emit dataChanged(this->index(index.row(), LetterType), this->index(index.row(), Circular));
    if (changed_)
        changed_(r);
    return true;
}

// Does not refuse an entry: the row takes the value the check returns, which may differ from what
// was typed. The message, if there is one, is passed on after the row holds that value.
void ReminderModel::apply(ReminderRow& r, int column, const QVariant& value) {
    if (column == Circular) {
        r.circular = value.toInt() == Qt::Checked;
        return;
    }
    // The date is checked against the letter type the row holds now, so the order in which the two
    // cells are edited can matter.
    const CellCheck check = column == LetterType ? checkLetterType(value.toString())
                                                 : checkFirstSent(value.toString(), r.letterType);
    if (column == LetterType) {
        r.letterType = check.value;
        if (check.clearFirstSent)
            r.firstSent = QDate();
    } else {
        r.firstSent = parseDisplayDate(check.value);
    }
    if (!check.message.isEmpty() && told_)
        told_(check);
}
