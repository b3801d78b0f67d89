/*
 * Sets up table views and translates between the rows a grid shows and the rows of its model.
 * After setSortedModel a proxy stands between the two and the grid's indexes belong to that proxy,
 * so the row functions look for it on each call and map through it. A grid holding its model
 * directly has its rows used as they are.
 */
#include "ui/ReadOnlyGrid.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace {

const QSortFilterProxyModel* sorter(const QAbstractItemView* grid) {
    // Null when the grid shows its model directly or has none.
    return qobject_cast<const QSortFilterProxyModel*>(grid->model());
}

}  // namespace

void setUpReadOnlyGrid(QTableView* grid) {
    grid->setAlternatingRowColors(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
}

void setSortedModel(QTableView* grid, QAbstractItemModel* model, int column) {
    // The grid owns the proxy; the source model's ownership is left as it was.
    auto* proxy = new QSortFilterProxyModel(grid);
    proxy->setSourceModel(model);
    grid->setModel(proxy);
    grid->setSortingEnabled(true);
    grid->sortByColumn(column, Qt::AscendingOrder);
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, grid,
                     [grid](int sorted) {
                         const QModelIndex at = grid->currentIndex();
                         // Stays on the same row and changes only the column.
                         if (at.isValid())
                             grid->setCurrentIndex(at.siblingAtColumn(sorted));
                     });
}

int modelRow(const QAbstractItemView* grid, const QModelIndex& index) {
    if (!index.isValid())
        return -1;
    const QSortFilterProxyModel* proxy = sorter(grid);
    // The index must come from the grid's own model. If sorting puts the model's row 2 on top,
    // grid row 0 gives 2.
    return proxy ? proxy->mapToSource(index).row() : index.row();
}

int currentModelRow(const QAbstractItemView* grid) {
    return modelRow(grid, grid->currentIndex());
}

void setCurrentModelRow(QAbstractItemView* grid, int row) {
    const QSortFilterProxyModel* proxy = sorter(grid);
    const QAbstractItemModel* model = proxy ? proxy->sourceModel() : grid->model();
    if (!model || row < 0 || row >= model->rowCount()) {
        grid->setCurrentIndex({});
        return;
    }
    // Keeping the column keeps the typing search on the column in use.
    const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
    const QModelIndex at = model->index(row, column);
    grid->setCurrentIndex(proxy ? proxy->mapFromSource(at) : at);
    grid->scrollTo(grid->currentIndex());
}
