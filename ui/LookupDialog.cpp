/*
 * Shows a pick list in a sorted grid and returns the first column of the chosen row as the key.
 * The constructor fetches the rows, fills the model and places the cursor; select stores the key
 * and accepts, and done records the position for the next opening. Positions are kept per list in
 * one table shared by all dialogs.
 */
#include "ui/LookupDialog.h"

#include "ui/AppContext.h"
#include "ui/EnterNavigation.h"
#include "ui/Hourglass.h"

#include <QHash>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

QHash<LookupList, QString>& lastPositions() {
    // Created on first use and kept until the program ends, so positions outlive each dialog.
    static QHash<LookupList, QString> positions;
    return positions;
}

std::vector<GridColumn<QStringList>> columnsOf(const PickList& list) {
    std::vector<GridColumn<QStringList>> columns;
    for (int c = 0; c < list.columns.size(); ++c) {
        columns.push_back({list.columns.at(c), [c](const QStringList& row) {
                               // A row shorter than the column list shows blank cells instead of
                               // reading past its end.
                               return c < row.size() ? QVariant(row.at(c)) : QVariant();
                           }});
    }
    return columns;
}

PickList pickListOf(const AppContext& ctx, LookupList list) {
    // The hook is optional in the context, and calling an empty std::function would throw a less
    // telling error.
    if (!ctx.pickList)
        throw std::logic_error("no pick lists are wired into the application");
    return ctx.pickList(list);
}

}  // namespace

QString lastLookupPosition(LookupList list) {
    return lastPositions().value(list);
}

void rememberLookupPosition(LookupList list, const QString& key) {
    lastPositions().insert(list, key);
}

LookupDialog::LookupDialog(AppContext& ctx, LookupList list, const QString& startKey,
                           QWidget* parent)
    : GridListDialog(ctx, QString(), parent, Buttons::Below), list_(list) {
    // Lasts until the constructor returns or throws, so the normal cursor is back before the
    // operator uses the list.
    Hourglass busy;
    PickList pick = pickListOf(ctx, list);
    setWindowTitle(pick.caption);
    model_ = new RowTableModel<QStringList>(columnsOf(pick), this);
    model_->setRows(std::move(pick.rows));
    setSortedModel(model_);
    setChangeAction([this] { select(); });

    // The list never adds records itself; the button is kept so the window
    // looks the same to operators used to it.
    addButton(QStringLiteral("&Add"), "add", {})->hide();
    addButtonSpace();
    QPushButton* choose = addButton(QStringLiteral("&Select"), "select", [this] { select(); });
    choose->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    QPushButton* close = addButton(QStringLiteral("Close"), "close", [this] { reject(); });
    close->setIcon(QIcon::fromTheme(QStringLiteral("window-close")));
    // Enter on a focused button presses it, as in every form.
    installEnterNavigation(this);
    // Needs the model set and sorted, because the fallback picks the first row as shown.
    positionOnStart(startKey);
    grid()->setFocus();
    resize(560, 420);
}

void LookupDialog::positionOnStart(const QString& startKey) {
    if (model_->rowCount() == 0)
        return;
    // With startKey empty and "C7" remembered, the search is for "C7"; a given startKey wins over
    // the remembered one.
    const QString key = startKey.isEmpty() ? lastLookupPosition(list_) : startKey;
    const int found = model_->find([&key](const QStringList& row) { return row.value(0) == key; });
    // An empty key could match a row with a blank code, so it counts as not found. The fallback
    // index belongs to the grid's model, the first row in sorted order, while found is a row of
    // model_ and goes through setCurrentRow.
    if (key.isEmpty() || found < 0)
        grid()->setCurrentIndex(grid()->model()->index(0, 0));
    else
        setCurrentRow(found);
    grid()->scrollTo(grid()->currentIndex(), QAbstractItemView::PositionAtCenter);
}

QString LookupDialog::currentKey() const {
    const int row = currentRow();
    // With no current row the key is an empty string.
    return model_->hasRow(row) ? model_->row(row).value(0) : QString();
}

void LookupDialog::select() {
    // Stored before accept closes the dialog, since chosen_ is what the caller reads afterwards.
    chosen_ = currentKey();
    accept();
}

// Accepting and rejecting both end here, so the position is remembered even when nothing was
// chosen.
void LookupDialog::done(int result) {
    rememberLookupPosition(list_, currentKey());
    QDialog::done(result);
}

std::optional<QString> chooseFromLookup(AppContext& ctx, LookupList list, const QString& startKey,
                                        QWidget* parent) {
    LookupDialog dialog(ctx, list, startKey, parent);
    dialog.exec();
    // The result of exec is not needed: chosen_ is set only by select, so closing the list leaves
    // it empty.
    return dialog.chosenKey();
}
