#pragma once

class QAbstractItemModel;
class QAbstractItemView;
class QModelIndex;
class QTableView;

// The look and keys every list grid shares: whole rows, one at a time, never
// edited in place, Tab leaving the grid, the last column taking the rest.
// Typing moves to the next row whose value in the current column starts with
// what was typed (the view's own keyboard search).
void setUpReadOnlyGrid(QTableView* grid);

// Shows the model sorted by the column whose caption the operator clicks,
// starting with `column`. The current cell follows the sorted column, so that
// typing searches it.
void setSortedModel(QTableView* grid, QAbstractItemModel* model, int column = 0);

// The model's row behind a grid index, through the sorting when there is one;
// -1 for none.
int modelRow(const QAbstractItemView* grid, const QModelIndex& index);
// The grid's current row as a row of the model; -1 for none.
int currentModelRow(const QAbstractItemView* grid);
// Makes the model's row current (in the current column) and shows it; a row
// the model does not have clears the current row.
void setCurrentModelRow(QAbstractItemView* grid, int row);
