/*
 * Lists the records of one master table in a grid and runs the add, change, display, delete and
 * search actions on them. Buttons and grid signals both end in runAction(), which sends the action
 * to openDetail(), deleteCurrent() or search() inside runGuarded(). Those methods check the record
 * and the operator's right before acting, and then call reload() to read the rows again and
 * restore the position. The mode decides the columns, the buttons and the tables registered as in
 * use.
 */
#include "masters/ui/CodeBrowserDialog.h"

#include "data/Session.h"
#include "masters/MasterMessages.h"
#include "masters/ui/BrowserGrid.h"
#include "masters/ui/MasterDetailForm.h"
#include "ui/AppContext.h"
#include "ui/Guarded.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The browser's own table comes first, then the others that mode works with. The constructor
// registers a use of each, held in tables_ for as long as the dialog lives.
QStringList tablesOf(MasterTable mode) {
    QStringList tables{browserModeInfo(mode).table};
    if (mode == MasterTable::Debtors)
        tables << QStringLiteral("client") << QStringLiteral("artobill")
               << QStringLiteral("billitem");
    if (mode == MasterTable::Properties)
        tables << QStringLiteral("prefer") << QStringLiteral("proptype");
    return tables;
}

GridColumn<BrowserRow> gridColumn(const BrowserColumnInfo& info) {
    switch (info.column) {
        case BrowserColumn::Code:
            return {info.caption, [](const BrowserRow& r) { return QVariant(r.code); }};
        case BrowserColumn::Name:
            return {info.caption, [](const BrowserRow& r) { return QVariant(r.name); }};
        case BrowserColumn::ClientName:
            return {info.caption, [](const BrowserRow& r) { return QVariant(r.clientName); }};
        case BrowserColumn::Found:
            // This column has no value function; it gives a yes/no function in the last place
            // instead.
            return {info.caption, {}, Qt::AlignCenter, [](const BrowserRow& r) { return r.found; }};
    }
    return {};
}

}  // namespace

CodeBrowserDialog::CodeBrowserDialog(AppContext& ctx, MasterTable mode, QWidget* parent)
    : QDialog(parent), ctx_(ctx), mode_(mode) {
    const BrowserModeInfo& info = browserModeInfo(mode);
    setWindowTitle(info.caption);
    for (const QString& table : tablesOf(mode))
        tables_.push_back(std::make_unique<TableUse>(ctx.session.tables(), table));
    if (mode == MasterTable::Properties) {
        const QString problem = preparePropertyImageFolder(ctx.session.state().dataDirectory);
        // A problem with the folder is reported, but the browser still opens.
        if (!problem.isEmpty())
            ctx.messages.error(problem);
    }
    buildGrid();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(buildButtons());
    resize(560, 420);
    // There is no record to return to yet, so the position falls back to the first row.
    reload(0, 0);
    grid_->setFocus();
}

CodeBrowserDialog::~CodeBrowserDialog() = default;

void CodeBrowserDialog::buildGrid() {
    std::vector<GridColumn<BrowserRow>> columns;
    for (const BrowserColumnInfo& info : browserModeInfo(mode_).columns)
        columns.push_back(gridColumn(info));
    model_ = new RowTableModel<BrowserRow>(std::move(columns), this);
    grid_ = new BrowserGrid(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(model_);
    // Reads the model's rows at the time of each search, so it needs no renewal after reload().
    grid_->setSearch(
        [this](const QString& typed) { return browserRowForSearch(model_->rows(), mode_, typed); });
    connect(grid_, &BrowserGrid::changeRequested, this,
            [this] { runAction(BrowserAction::Change); });
    connect(grid_, &BrowserGrid::deleteRequested, this,
            [this] { runAction(BrowserAction::Delete); });
}

QWidget* CodeBrowserDialog::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    addButton(row, BrowserAction::Add, QStringLiteral("&Add"), "add");
    addButton(row, BrowserAction::Change, QStringLiteral("&Change"), "change");
    addButton(row, BrowserAction::Display, QStringLiteral("&Display"), "display");
    addButton(row, BrowserAction::Delete, QStringLiteral("De&lete"), "delete");
    addButton(row, BrowserAction::Search, QStringLiteral("&Search"), "search");
    layout->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), row);
    close->setObjectName(QStringLiteral("close"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
    return row;
}

void CodeBrowserDialog::addButton(QWidget* row, BrowserAction action, const QString& caption,
                                  const char* name) {
    auto* button = new QPushButton(caption, row);
    button->setObjectName(QString::fromLatin1(name));
    // Enter in the grid is Change; no button may take it as the default.
    button->setAutoDefault(false);
    // A button the mode lacks is created but hidden.
    button->setVisible(browserHasButton(mode_, action));
    connect(button, &QPushButton::clicked, this, [this, action] { runAction(action); });
    row->layout()->addWidget(button);
}

// Gives 0 when no row is current. Deleting and searching stop at 0, while openDetail() leaves that
// case to checkBrowserAction().
qint64 CodeBrowserDialog::currentRecord() const {
    const int row = grid_->currentRow();
    return model_->hasRow(row) ? model_->row(row).record : 0;
}

// In grid order, as the list of records handed to the detail form.
std::vector<qint64> CodeBrowserDialog::records() const {
    std::vector<qint64> list;
    list.reserve(model_->rows().size());
    for (const BrowserRow& r : model_->rows())
        list.push_back(r.record);
    return list;
}

// Selects the given record again, or the nearest row to fallbackRow when the record is no longer
// listed. After the last of five rows is deleted, fallbackRow is 4 and four rows remain, so
// clamp(4, 0, 3) selects row 3. An empty table skips the clamp, whose upper bound would be -1, and
// moveToRow(-1) clears the selection.
void CodeBrowserDialog::reload(qint64 record, int fallbackRow) {
    model_->setRows(browserRows(ctx_.session.db(), mode_));
    int row = browserRowOfRecord(model_->rows(), record);
    if (row < 0 && model_->rowCount() > 0)
        row = std::clamp(fallbackRow, 0, model_->rowCount() - 1);
    grid_->moveToRow(row);
}

void CodeBrowserDialog::runAction(BrowserAction action) {
    // Enter, a double click and Delete arrive from the grid without a button, so hiding the button
    // is not enough to bar the action.
    if (!browserHasButton(mode_, action))
        return;
    runGuarded(ctx_, [&] {
        switch (action) {
            case BrowserAction::Delete:
                deleteCurrent();
                break;
            case BrowserAction::Search:
                search();
                break;
            default:
                openDetail(action);
                break;
        }
    });
    // Back to the grid, so that typing searches again after a button was clicked.
    grid_->setFocus();
}

void CodeBrowserDialog::openDetail(BrowserAction action) {
    const qint64 record = currentRecord();
    // The check on the record comes before the one on the operator's right. A refusal may come
    // without a warning, and then nothing is shown.
    const BrowserCheck check = checkBrowserAction(ctx_.session.db(), mode_, action, record);
    if (!check.proceed) {
        if (!check.warning.isEmpty())
            ctx_.messages.warning(check.warning);
        return;
    }
    const qint64 module = browserActionModule(mode_, action);
    if (!ctx_.allowed(module))
        return;
    const int row = grid_->currentRow();
    // Add passes 0 because there is no record to show yet; the other actions pass the current one.
    const qint64 shown = action == BrowserAction::Add ? 0 : record;
    const qint64 saved = runMasterDetailForm(ctx_, mode_, module, shown, records(), this);
    // A saved record becomes current, so a newly added one is selected. If nothing was saved, the
    // earlier record is selected again.
    reload(saved > 0 ? saved : record, row);
}

void CodeBrowserDialog::deleteCurrent() {
    const qint64 record = currentRecord();
    if (record <= 0 || !ctx_.allowed(browserActionModule(mode_, BrowserAction::Delete)))
        return;
    Database& db = ctx_.session.db();
    // Checked before the question, so the operator is not asked to confirm a deletion that would
    // be refused.
    const BrowserCheck check = checkBrowserDelete(db, mode_, record);
    if (!check.proceed) {
        if (!check.warning.isEmpty())
            ctx_.messages.warning(check.warning);
        return;
    }
    if (!ctx_.messages.confirm(master_msg::kDeleteQuestion, master_msg::kConfirmTitle))
        return;
    const int row = grid_->currentRow();
    bool deleted = false;
    {
        // The inner block ends the wait cursor before a warning can open.
        Hourglass busy;
        deleted = deleteBrowserRecord(db, mode_, record);
    }
    // Another workstation may have started using it since the first check.
    if (!deleted)
        ctx_.messages.warning(master_msg::kInUse);
    // After a deletion the row number is kept: deleting row 2 selects the record that was in row
    // 3. A refused deletion goes back to the same record.
    reload(deleted ? 0 : record, row);
}

void CodeBrowserDialog::search() {
    const qint64 record = currentRecord();
    if (record <= 0 || !ctx_.allowed(browserActionModule(mode_, BrowserAction::Search)))
        return;
    const int row = grid_->currentRow();
    ctx_.openLinkedForm(browserActionModule(mode_, BrowserAction::Search), record, this);
    // Rows are read again after the linked form returns, in case the data changed meanwhile.
    reload(record, row);
}

// Accepting, rejecting and closing a QDialog all pass through done(), so the renames are applied
// whichever way the browser is left, and before it closes.
void CodeBrowserDialog::done(int result) {
    if (mode_ == MasterTable::PropertyTypes)
        runGuarded(ctx_, [this] { applyPropertyTypeRenames(ctx_.session.db()); });
    QDialog::done(result);
}

void runCodeBrowser(AppContext& ctx, MasterTable mode, QWidget* parent) {
    CodeBrowserDialog browser(ctx, mode, parent);
    // exec() returns once the dialog is closed, and the table uses end when browser goes out of
    // scope.
    browser.exec();
}
