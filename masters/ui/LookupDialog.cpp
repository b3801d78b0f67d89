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
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

LookupDialog::LookupDialog(AppContext& ctx, int kind, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    Hourglass busy;
    const LookupKind& list = lookupKind(kind);
    setWindowTitle(list.caption);
    model_ = new LookupModel(list, lookupRows(ctx.session.db(), list), this);
    grid_ = new LookupGrid(this);
    grid_->setLookupModel(model_);
    connect(grid_, &LookupGrid::chosen, this, &LookupDialog::select);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    buildButtons();
    installEnterNavigation(this);
    positionOnStart();
    grid_->setFocus();
    resize(560, 420);
}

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

void LookupDialog::positionOnStart() {
    ProgramState& state = ctx_.session.state();
    if (!state.lookupPickText.isEmpty())
        state.lookupLastPosition = state.lookupPickText;
    if (model_->rowCount() == 0)
        return;
    int row = 0;
    if (!state.lookupLastPosition.isEmpty())
        row = std::max(0, model_->rowOfKey(state.lookupLastPosition));
    const QModelIndex index = model_->index(row, 0);
    grid_->setCurrentIndex(index);
    grid_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString LookupDialog::currentKey() const {
    return model_->key(grid_->currentIndex().row());
}

void LookupDialog::select() {
    ctx_.session.state().lookupPickText = currentKey();
    accept();
}

void LookupDialog::done(int result) {
    ctx_.session.state().lookupLastPosition = currentKey();
    QDialog::done(result);
}

void runLookup(AppContext& ctx, int kind, QLineEdit* field) {
    ProgramState& state = ctx.session.state();
    state.lookupPickText = field->text();
    {
        LookupDialog dialog(ctx, kind, field->window());
        dialog.exec();
    }
    if (!state.lookupPickText.isEmpty())
        field->setText(state.lookupPickText);
}

void attachLookup(AppContext& ctx, QLineEdit* field, int kind, std::function<void()> afterPick) {
    onF2(field, [&ctx, field, kind, afterPick = std::move(afterPick)] {
        runLookup(ctx, kind, field);
        if (afterPick)
            afterPick();
    });
}
