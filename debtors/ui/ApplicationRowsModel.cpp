/*
 * Feeds the grid of bills from a table of column getters, one per column, over rows held by the
 * base model. The single editable cell is the Toggle tick, and setData does not store it: it emits
 * toggled, and the tick shown changes only when the row's own toggle value does.
 */
#include "debtors/ui/ApplicationRowsModel.h"

#include "data/DateUtil.h"

namespace {

// The order here fixes the column numbers: Toggle is sixth, index 5, and must stay equal to
// kToggleColumn, or flags and setData act on the wrong column.
std::vector<GridColumn<ApplicationRow>> columns() {
    using Column = GridColumn<ApplicationRow>;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        Column{QStringLiteral("Bill No."), [](const ApplicationRow& r) { return r.ref; }},
        Column{QStringLiteral("Date"), [](const ApplicationRow& r) { return displayDate(r.date); }},
        Column{QStringLiteral("Balance"),
               [](const ApplicationRow& r) { return r.balance.toDisplay(); }, right},
        Column{QStringLiteral("Applied"),
               [](const ApplicationRow& r) { return r.applied.toDisplay(); }, right},
        // The ledger tick is never set here; the column is kept for the layout
        // operators know.
        Column{QStringLiteral("Lgr"),
               {},
               Qt::AlignCenter,
               [](const ApplicationRow&) { return false; }},
        Column{QStringLiteral("Toggle"),
               {},
               Qt::AlignCenter,
               [](const ApplicationRow& r) { return r.toggle; }},
    };
}

}  // namespace

ApplicationRowsModel::ApplicationRowsModel(QObject* parent)
    : RowTableModel<ApplicationRow>(columns(), parent) {}

Qt::ItemFlags ApplicationRowsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = RowTableModel<ApplicationRow>::flags(index);
    if (index.isValid() && index.column() == kToggleColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ApplicationRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != kToggleColumn || role != Qt::CheckStateRole)
        return false;
    // A partially checked state counts as unticked, because only Qt::Checked passes the
    // comparison.
    emit toggled(index.row(), value.toInt() == Qt::Checked);
    return true;
}
