#include "ui/GridListDialog.h"

#include "ui/FormButton.h"
#include "ui/Guarded.h"
#include "ui/ReadOnlyGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

GridListDialog::GridListDialog(AppContext& ctx, const QString& caption, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    setWindowTitle(caption);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    setUpReadOnlyGrid(grid_);
    // Captions such as "Receipt Number" are wider than the default section;
    // the first rows are enough to size a column of a long list.
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setResizeContentsPrecision(200);
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (change_)
            runGuarded(ctx_, change_);
    });

    header_ = new QVBoxLayout;
    footer_ = new QLabel(this);
    footer_->setObjectName(QStringLiteral("footer"));
    footer_->setAlignment(Qt::AlignRight);
    footer_->hide();
    auto* left = new QVBoxLayout;
    left->addLayout(header_);
    left->addWidget(grid_, 1);
    left->addWidget(footer_);

    buttons_ = new QVBoxLayout;
    auto* body = new QHBoxLayout(this);
    body->addLayout(left, 1);
    body->addLayout(buttons_);
    resize(720, 420);
}

void GridListDialog::setModel(QAbstractItemModel* model) {
    grid_->setModel(model);
}

int GridListDialog::currentRow() const {
    const QModelIndex at = grid_->currentIndex();
    return at.isValid() ? at.row() : -1;
}

void GridListDialog::setCurrentRow(int row) {
    QAbstractItemModel* model = grid_->model();
    if (!model || row < 0 || row >= model->rowCount()) {
        grid_->setCurrentIndex({});
        return;
    }
    const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
    grid_->setCurrentIndex(model->index(row, column));
    grid_->scrollTo(grid_->currentIndex());
}

QPushButton* GridListDialog::addButton(const QString& caption, const char* name,
                                       std::function<void()> action) {
    QPushButton* b = makeButton(this, caption, name);
    buttons_->addWidget(b);
    connect(b, &QPushButton::clicked, this,
            [this, action = std::move(action)] { runGuarded(ctx_, action); });
    return b;
}

void GridListDialog::addCloseButton() {
    buttons_->addStretch();
    QPushButton* b = makeButton(this, QStringLiteral("Close"), "close");
    buttons_->addWidget(b);
    connect(b, &QPushButton::clicked, this, &QDialog::reject);
}

bool GridListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return QDialog::eventFilter(watched, event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && change_) {
            runGuarded(ctx_, change_);
            return true;
        }
        if (key->key() == Qt::Key_Delete && remove_) {
            runGuarded(ctx_, remove_);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
