/*
 * Builds a grid with a hint line under it and a button column beside it, for embedding in another
 * window. Each action setter rebuilds the grid's whole key set through updateKeys, and both keys
 * and buttons run their work through runGuarded.
 */
#include "ui/ListPanel.h"

#include "ui/FormButton.h"
#include "ui/GridKeys.h"
#include "ui/Guarded.h"
#include "ui/ReadOnlyGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ListPanel::ListPanel(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    grid_ = new QTableView(this);
    setUpReadOnlyGrid(grid_);
    // Giving the panel the focus puts it in the grid, where the keys work.
    setFocusProxy(grid_);

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("hint"));
    hint_->hide();
    auto* left = new QVBoxLayout;
    left->addWidget(grid_, 1);
    left->addWidget(hint_);
    buttons_ = new QVBoxLayout;
    auto* body = new QHBoxLayout(this);
    // The window around the panel already has margins of its own.
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(left, 1);
    body->addLayout(buttons_);
}

void ListPanel::setModel(QAbstractItemModel* model) {
    grid_->setModel(model);
}

int ListPanel::currentRow() const {
    return currentModelRow(grid_);
}

void ListPanel::setCurrentRow(int row) {
    setCurrentModelRow(grid_, row);
}

QPushButton* ListPanel::addButton(const QString& caption, const char* name,
                                  std::function<void()> action) {
    QPushButton* b = makeActionButton(this, ctx_, caption, name, std::move(action));
    buttons_->addWidget(b);
    return b;
}

void ListPanel::setHint(const QString& text) {
    hint_->setText(text);
    // An empty text hides the line, so it leaves no gap under the grid.
    hint_->setVisible(!text.isEmpty());
}

// A key whose action is not set stays with the grid and its window.
void ListPanel::updateKeys() {
    // An unset action must stay an empty function: wrapping it would make the key look taken, and
    // the grid would never receive it.
    auto guarded = [this](const std::function<void()>& action) -> std::function<void()> {
        if (!action)
            return {};
        // The action is captured by value, so the keys hold a copy, and a changed member takes
        // effect only after updateKeys runs again.
        return [this, action] { runAction(action); };
    };
    setGridKeys(grid_,
                {.enter = guarded(change_), .insert = guarded(add_), .remove = guarded(remove_)});
}

void ListPanel::runAction(const std::function<void()>& action) {
    if (action)
        runGuarded(ctx_, action);
}
