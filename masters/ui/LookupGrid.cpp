/*
 * Lets the operator pick a row by keyboard or double click. Typed characters build up a prefix
 * that is searched in the sorted column, and Enter or a double click emits chosen(), leaving it to
 * the owner to read the current row.
 */
#include "masters/ui/LookupGrid.h"

#include "masters/ui/LookupModel.h"
#include "ui/ReadOnlyGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

LookupGrid::LookupGrid(QWidget* parent) : QTableView(parent) {
    setUpReadOnlyGrid(this);
    connect(this, &QAbstractItemView::doubleClicked, this, &LookupGrid::chosen);
}

// Use this rather than setModel(): keyboardSearch does nothing until lookupModel_ is set.
void LookupGrid::setLookupModel(LookupModel* model) {
    lookupModel_ = model;
    setModel(model);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    resizeColumnsToContents();
}

void LookupGrid::keyboardSearch(const QString& search) {
    if (!lookupModel_ || search.isEmpty())
        return;
    if (!sinceLastKey_.isValid() ||
        sinceLastKey_.elapsed() > QApplication::keyboardInputInterval()) {
        typed_.clear();
    }
    // The clock restarts even for a character that is then refused. After "sm", an unmatched "x"
    // leaves "sm" in place, and a prompt "i" searches for "smi".
    sinceLastKey_.start();
    const QString wanted = typed_ + search;
    const int row = lookupModel_->firstRowStartingWith(lookupModel_->sortColumn(), wanted);
    // A character that matches no row is not taken, as the operator would see
    // the list stand still anyway.
    if (row < 0)
        return;
    typed_ = wanted;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(lookupModel_->index(row, column));
}

void LookupGrid::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter carries KeypadModifier, so that one is ignored; Ctrl+Enter, for instance,
    // goes to the table view.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        emit chosen();
        return;
    }
    QTableView::keyPressEvent(event);
}
