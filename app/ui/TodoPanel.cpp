/*
 * Shows the to-do list and runs its commands. Menu actions, shortcuts, Enter and double clicks all
 * reach the same command methods through runGuarded. Adding and changing go through openForm,
 * which checks access and runs the form, while deleting asks for confirmation and works on the
 * store directly. After each of these reload() reads the whole list again and selectRecord puts
 * the cursor back, by record where it still exists and otherwise by row number.
 */
#include "app/ui/TodoPanel.h"

#include "app/TodoStore.h"
#include "app/ui/TodoItemForm.h"
#include "app/ui/TodoModel.h"
#include "data/ModuleCodes.h"
#include "data/Session.h"
#include "ui/AppContext.h"
#include "ui/Guarded.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

TodoPanel::TodoPanel(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), todoTable_(ctx.session.tables(), QStringLiteral("todolist")) {
    // The order matters: the menu's actions are attached to the grid, and reload() needs both the
    // grid and its model.
    buildGrid();
    buildMenu();
    reload();
}

void TodoPanel::buildGrid() {
    model_ = new TodoModel(this);
    grid_ = new QTableView(this);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setAlternatingRowColors(true);
    grid_->setWordWrap(true);
    grid_->verticalHeader()->hide();
    QHeaderView* header = grid_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Set after the general mode, which would otherwise override it, and after setModel, since the
    // header has no sections before that. Description takes the width the other columns leave.
    header->setSectionResizeMode(TodoModel::Description, QHeaderView::Stretch);
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this,
            [this] { runGuarded(ctx_, [this] { changeItem(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

void TodoPanel::buildMenu() {
    // With this policy Qt builds the pop-up menu from the grid's own actions, in the order they
    // are added below.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    makeAction(QStringLiteral("&Add Items"), QKeySequence(Qt::Key_F2), &TodoPanel::addItem);
    makeAction(QStringLiteral("&Change Items"), QKeySequence(), &TodoPanel::changeItem);
    makeAction(QStringLiteral("De&lete Items"), QKeySequence(Qt::Key_Delete),
               &TodoPanel::deleteItem);
    makeAction(QStringLiteral("&Expand All"), QKeySequence(), &TodoPanel::expandAll);
    makeAction(QStringLiteral("C&ollapse All"), QKeySequence(), &TodoPanel::collapseAll);
}

QAction* TodoPanel::makeAction(const QString& text, const QKeySequence& key,
                               void (TodoPanel::*slot)()) {
    auto* action = new QAction(text, grid_);
    action->setShortcut(key);
    // Limits the key to times when the grid or a child of it has the focus, so that Delete or F2
    // pressed elsewhere in the window doesn't act on the list.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this,
            [this, slot] { runGuarded(ctx_, [this, slot] { (this->*slot)(); }); });
    grid_->addAction(action);
    return action;
}

bool TodoPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runGuarded(ctx_, [this] { changeItem(); });
            // Returning true stops the key here, so the grid doesn't handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

qint64 TodoPanel::currentRecord() const {
    // With no current index row() is -1, which recordAt answers with 0; the commands therefore
    // test for a record above 0.
    return model_->recordAt(grid_->currentIndex().row());
}

void TodoPanel::addItem() {
    if (!isVisible())
        return;
    openForm(module::kAddToDoItems, EditMode::Add, 0);
}

void TodoPanel::changeItem() {
    if (!isVisible())
        return;
    const qint64 record = currentRecord();
    if (record > 0)
        openForm(module::kChangeToDoItems, EditMode::Change, record);
    grid_->setFocus();
}

void TodoPanel::deleteItem() {
    if (!isVisible())
        return;
    const qint64 record = currentRecord();
    if (record > 0 && ctx_.allowed(module::kDeleteToDoItems) &&
        ctx_.messages.confirm(QStringLiteral("Are you sure you want to DELETE this item?"))) {
        {
            Hourglass busy;
            TodoStore(ctx_.session.db()).remove(record);
        }
        // The deleted record is no longer found, so the cursor stays on the same row number, now
        // the next item. Deleting the last of five rows, row 4, clamps to row 3.
        reload();
    }
    grid_->setFocus();
}

void TodoPanel::openForm(qint64 module, EditMode mode, qint64 record) {
    if (ctx_.allowed(module)) {
        // Another workstation may have deleted the item since the grid was read.
        if (mode == EditMode::Change && !TodoStore(ctx_.session.db()).load(record)) {
            reload();
        } else {
            TodoItemForm form(ctx_, mode, record, this);
            form.exec();
            reload();
            // reload() has already restored the earlier selection; after a save the cursor moves
            // on to the saved item, which in add mode is the last one added.
            if (form.lastSaved() > 0)
                selectRecord(form.lastSaved(), grid_->currentIndex().row());
        }
    }
    grid_->setFocus();
}

void TodoPanel::reload() {
    // Both are read before the rows are replaced, because afterwards the same row number may stand
    // for another item. On the first load they are 0 and -1, and the clamp in selectRecord then
    // picks row 0.
    const qint64 record = currentRecord();
    const int row = grid_->currentIndex().row();
    model_->setRows(TodoStore(ctx_.session.db()).list(ctx_.session.state().programDate));
    selectRecord(record, row);
}

void TodoPanel::selectRecord(qint64 record, int fallbackRow) {
    // An empty grid has to leave here: the clamp below would get an upper bound of -1, under its
    // lower bound of 0, which std::clamp doesn't permit.
    if (model_->rowCount() == 0)
        return;
    int row = model_->rowOf(record);
    if (row < 0)
        row = std::clamp(fallbackRow, 0, model_->rowCount() - 1);
    // Keeps the cursor's column. Without a current index the column is -1, which would give an
    // invalid model index, so it is raised to 0.
    grid_->setCurrentIndex(model_->index(row, std::max(grid_->currentIndex().column(), 0)));
}

void TodoPanel::expandAll() {
    if (!isVisible())
        return;
    // Takes effect on long descriptions because buildGrid turned word wrap on.
    grid_->resizeRowsToContents();
    grid_->setFocus();
}

void TodoPanel::collapseAll() {
    if (!isVisible())
        return;
    const int height = grid_->verticalHeader()->defaultSectionSize();
    for (int row = 0; row < model_->rowCount(); ++row)
        grid_->setRowHeight(row, height);
    grid_->setFocus();
}
