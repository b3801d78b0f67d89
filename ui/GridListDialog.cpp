/*
 * Lays out a list window and connects its grid to the change and delete actions. Header, grid,
 * footer line and footer area are stacked in one column, and the buttons go below or beside it.
 * Key actions and added buttons both end in runGuarded, while the row methods pass on to the
 * shared grid helpers.
 */
#include "ui/GridListDialog.h"

#include "ui/FormButton.h"
#include "ui/GridKeys.h"
#include "ui/Guarded.h"
#include "ui/ReadOnlyGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

GridListDialog::GridListDialog(AppContext& ctx, const QString& caption, QWidget* parent,
                               Buttons place)
    : QDialog(parent), ctx_(ctx) {
    setWindowTitle(caption);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    setUpReadOnlyGrid(grid_);
    // Captions such as "Receipt Number" are wider than the default section;
    // the first rows are enough to size a column of a long list.
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setResizeContentsPrecision(200);
    // The lambdas read change_ and remove_ when the key is pressed, so a derived class can set its
    // actions after this constructor has run. Insert and Escape are left unset and pass through to
    // the grid and the dialog.
    setGridKeys(
        grid_, {.enter = [this] { runAction(change_); }, .remove = [this] { runAction(remove_); }});

    header_ = new QVBoxLayout;
    footer_ = new QLabel(this);
    footer_->setObjectName(QStringLiteral("footer"));
    footer_->setAlignment(Qt::AlignRight);
    // Hidden until a derived class shows it, so an unused footer takes no room.
    footer_->hide();
    footerArea_ = new QVBoxLayout;
    auto* list = new QVBoxLayout;
    list->addLayout(header_);
    list->addWidget(grid_, 1);
    list->addWidget(footer_);
    list->addLayout(footerArea_);

    if (place == Buttons::Below) {
        buttons_ = new QHBoxLayout;
        list->addLayout(buttons_);
        setLayout(list);
    } else {
        buttons_ = new QVBoxLayout;
        auto* body = new QHBoxLayout(this);
        // The stretch factor gives extra width to the list, and the buttons keep their own.
        body->addLayout(list, 1);
        body->addLayout(buttons_);
    }
    resize(720, 420);
}

void GridListDialog::runAction(const std::function<void()>& action) {
    if (action)
        runGuarded(ctx_, action);
}

void GridListDialog::setModel(QAbstractItemModel* model) {
    grid_->setModel(model);
}

// The leading :: in the call names the free function; without it the name would resolve to this
// method.
void GridListDialog::setSortedModel(QAbstractItemModel* model, int column) {
    ::setSortedModel(grid_, model, column);
}

int GridListDialog::currentRow() const {
    return currentModelRow(grid_);
}

void GridListDialog::setCurrentRow(int row) {
    setCurrentModelRow(grid_, row);
}

QPushButton* GridListDialog::addButton(const QString& caption, const char* name,
                                       std::function<void()> action) {
    QPushButton* b = makeActionButton(this, ctx_, caption, name, std::move(action));
    buttons_->addWidget(b);
    return b;
}

// buttons_ is a row or a column depending on the constructor's place, so the stretch pushes
// sideways or downwards to match.
void GridListDialog::addButtonSpace() {
    buttons_->addStretch();
}

// Call this after the other buttons are added, since layout order is call order.
void GridListDialog::addCloseButton() {
    addButtonSpace();
    QPushButton* b = makeButton(this, QStringLiteral("Close"), "close");
    buttons_->addWidget(b);
    connect(b, &QPushButton::clicked, this, &QDialog::reject);
}
