/*
 * Turns key presses in a read-only table into row moves and requests. Typed characters gather in
 * typed_ and go to the search function given by setSearch(), and the row it returns becomes
 * current. Enter, Delete and a double click just emit signals, leaving the work to the owner.
 */
#include "masters/ui/BrowserGrid.h"

#include "ui/ReadOnlyGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

BrowserGrid::BrowserGrid(QWidget* parent) : QTableView(parent) {
    setUpReadOnlyGrid(this);
    connect(this, &QAbstractItemView::doubleClicked, this, &BrowserGrid::changeRequested);
}

void BrowserGrid::setSearch(std::function<int(const QString&)> find) {
    find_ = std::move(find);
}

int BrowserGrid::currentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void BrowserGrid::moveToRow(int row) {
    // No model or a row out of range, -1 included, clears the selection.
    if (!model() || row < 0 || row >= model()->rowCount()) {
        setCurrentIndex({});
        return;
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(model()->index(row, column));
    scrollTo(currentIndex());
}

void BrowserGrid::keyboardSearch(const QString& search) {
    if (!find_ || search.isEmpty())
        return;
    // "A" then "B" within the interval searches for "AB"; after a longer pause it searches for "B"
    // alone.
    if (!sinceLastKey_.isValid() ||
        sinceLastKey_.elapsed() > QApplication::keyboardInputInterval()) {
        typed_.clear();
    }
    sinceLastKey_.start();
    const QString wanted = typed_ + search;
    const int row = find_(wanted);
    // A character no row continues with is dropped, so the operator can go on
    // typing from the row already found.
    if (row < 0)
        return;
    typed_ = wanted;
    moveToRow(row);
}

void BrowserGrid::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter carries the keypad modifier, so that one is ignored here.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit changeRequested();
        return;
    }
    if (plain && event->key() == Qt::Key_Delete) {
        emit deleteRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}
