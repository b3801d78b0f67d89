/*
 * Gives a grid its settings for editing cell by cell.
 */
#include "ui/EditGrid.h"

#include <QAbstractItemView>

void setUpEditGrid(QAbstractItemView* grid) {
    grid->setAlternatingRowColors(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // SelectedClicked also opens the editor on a click in the cell already selected.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid->setTabKeyNavigation(false);
}
