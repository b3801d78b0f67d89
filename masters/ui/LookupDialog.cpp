/*
 * Runs the modal pick list behind code fields. Pressing F2 reaches runLookup, which opens a dialog
 * on the field's text and writes back a non-empty choice. The dialog reads its rows once, in the
 * constructor, so it doesn't follow later changes to the table. Enter, a double click and the
 * Select button all end in select(), while closing by any route passes through done(), which
 * records the current row for the next opening of the same list.
 */
#include "masters/ui/LookupDialog.h"

#include "data/Session.h"
#include "masters/LookupKinds.h"
#include "masters/ui/LookupGrid.h"
#include "masters/ui/LookupModel.h"
#include "ui/AppContext.h"
#include "ui/EnterNavigation.h"
#include "ui/FieldEvents.h"
#include "ui/Hourglass.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QHash<LookupList, QString>& lastPositions() {
    static QHash<LookupList, QString> positions;
    return positions;
}

}  // namespace

// A list that has not been closed yet has no entry and gives an empty string, which
// positionOnStart turns into the first row.
QString lastLookupPosition(LookupList list) {
    return lastPositions().value(list);
}

void rememberLookupPosition(LookupList list, const QString& key) {
    lastPositions().insert(list, key);
}

LookupDialog::LookupDialog(AppContext& ctx, LookupList list, const QString& startKey,
                           QWidget* parent)
    : QDialog(parent), list_(list) {
    Hourglass busy;
    const LookupKind& kind = lookupKind(list);
    setWindowTitle(kind.caption);
    model_ = new LookupModel(kind, lookupRows(ctx.session.db(), kind), this);
    grid_ = new LookupGrid(this);
    grid_->setLookupModel(model_);
    connect(grid_, &LookupGrid::chosen, this, &LookupDialog::select);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    buildButtons();
    // Positioning comes after setLookupModel has sorted the rows, because it works with row
    // numbers, and sorting changes those.
    installEnterNavigation(this);
    positionOnStart(startKey);
    grid_->setFocus();
    resize(560, 420);
}

// Needs the QVBoxLayout to be in place already, since the button row is added through a cast of
// layout().
void LookupDialog::buildButtons() {
    auto* row = new QHBoxLayout;
    // The list never adds records itself; the button is kept so the window
    // looks the same to operators used to it.
    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    add->setAutoDefault(false);
    add->hide();
    selectButton_ = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-ok")),
                                    QStringLiteral("&Select"), this);
    closeButton_ = new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")),
                                   QStringLiteral("Close"), this);
    // Enter in the grid chooses; elsewhere it moves on, so no button is the default.
    selectButton_->setAutoDefault(false);
    closeButton_->setAutoDefault(false);
    connect(selectButton_, &QPushButton::clicked, this, &LookupDialog::select);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(add);
    row->addStretch();
    row->addWidget(selectButton_);
    row->addWidget(closeButton_);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void LookupDialog::positionOnStart(const QString& startKey) {
    if (model_->rowCount() == 0)
        return;
    // The remembered key counts only when no start key is given. A start key that isn't listed
    // gives row -1, raised to 0, so the list opens on its first row and not on the remembered one.
    const QString key = startKey.isEmpty() ? lastLookupPosition(list_) : startKey;
    const int row = key.isEmpty() ? 0 : std::max(0, model_->rowOfKey(key));
    const QModelIndex index = model_->index(row, 0);
    grid_->setCurrentIndex(index);
    grid_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString LookupDialog::currentKey() const {
    return model_->key(grid_->currentIndex().row());
}

// With no current row the choice is set but empty, which is why runLookup tests for empty text as
// well as for no choice.
void LookupDialog::select() {
    chosen_ = currentKey();
    accept();
}

// Both accept() and reject() arrive here, so a cancelled list is remembered too, by the row it
// stood on.
void LookupDialog::done(int result) {
    rememberLookupPosition(list_, currentKey());
    QDialog::done(result);
}

std::optional<QString> chooseFromLookup(AppContext& ctx, LookupList list, const QString& startKey,
                                        QWidget* parent) {
    LookupDialog dialog(ctx, list, startKey, parent);
    dialog.exec();
    return dialog.chosenKey();
}

void runLookup(AppContext& ctx, LookupList list, QLineEdit* field) {
    const std::optional<QString> chosen =
        chooseFromLookup(ctx, list, field->text(), field->window());
    if (chosen && !chosen->isEmpty())
        field->setText(*chosen);
}

// The handler keeps a reference to ctx and the bare field pointer, so both must live as long as F2
// can be pressed.
void attachLookup(AppContext& ctx, QLineEdit* field, LookupList list,
                  std::function<void()> afterPick) {
    onF2(field, [&ctx, field, list, afterPick = std::move(afterPick)] {
        runLookup(ctx, list, field);
        if (afterPick)
            afterPick();
    });
}
