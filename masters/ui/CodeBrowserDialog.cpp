#include "masters/ui/CodeBrowserDialog.h"

#include "data/Session.h"
#include "masters/MasterMessages.h"
#include "masters/ui/MasterDetailForm.h"
#include "ui/AppContext.h"
#include "ui/Guarded.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"

#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace {

QStringList tablesOf(MasterTable mode) {
    QStringList tables{browserModeInfo(mode).table};
    if (mode == MasterTable::Debtors)
        tables << QStringLiteral("client") << QStringLiteral("artobill")
               << QStringLiteral("billitem");
    if (mode == MasterTable::Properties)
        tables << QStringLiteral("prefer") << QStringLiteral("proptype");
    return tables;
}

struct ActionButton {
    BrowserAction action;
    const char* caption;
    const char* name;
};

constexpr ActionButton kButtons[] = {
    {BrowserAction::Add, "&Add", "add"},
    {BrowserAction::Change, "&Change", "change"},
    {BrowserAction::Display, "&Display", "display"},
    {BrowserAction::Delete, "De&lete", "delete"},
    {BrowserAction::Search, "&Search", "search"},
};

GridColumn<BrowserRow> gridColumn(const BrowserColumnInfo& info) {
    switch (info.column) {
        case BrowserColumn::Code:
            return {info.caption, [](const BrowserRow& r) { return QVariant(r.code); }};
        case BrowserColumn::Name:
            return {info.caption, [](const BrowserRow& r) { return QVariant(r.name); }};
        case BrowserColumn::ClientName:
            return {info.caption, [](const BrowserRow& r) { return QVariant(r.clientName); }};
        case BrowserColumn::Found:
            return {info.caption, {}, Qt::AlignCenter, [](const BrowserRow& r) { return r.found; }};
    }
    return {};
}

}  // namespace

CodeBrowserDialog::CodeBrowserDialog(AppContext& ctx, MasterTable mode, QWidget* parent)
    : GridListDialog(ctx, browserModeInfo(mode).caption, parent, Buttons::Below), mode_(mode) {
    for (const QString& table : tablesOf(mode))
        tables_.push_back(std::make_unique<TableUse>(ctx.session.tables(), table));
    if (mode == MasterTable::Properties) {
        const QString problem = preparePropertyImageFolder(ctx.session.state().dataDirectory);
        if (!problem.isEmpty())
            ctx.messages.error(problem);
    }
    std::vector<GridColumn<BrowserRow>> columns;
    for (const BrowserColumnInfo& info : browserModeInfo(mode_).columns)
        columns.push_back(gridColumn(info));
    model_ = new RowTableModel<BrowserRow>(std::move(columns), this);
    setModel(model_);
    setChangeAction([this] { runAction(BrowserAction::Change); });
    setDeleteAction([this] { runAction(BrowserAction::Delete); });
    addButtons();
    resize(560, 420);
    reload(0, 0);
    grid()->setFocus();
}

CodeBrowserDialog::~CodeBrowserDialog() = default;

void CodeBrowserDialog::addButtons() {
    for (const ActionButton& b : kButtons) {
        addButton(QString::fromLatin1(b.caption), b.name, [this, b] {
            runAction(b.action);
        })->setVisible(browserHasButton(mode_, b.action));
    }
    addCloseButton();
}

qint64 CodeBrowserDialog::currentRecord() const {
    const int row = currentRow();
    return model_->hasRow(row) ? model_->row(row).record : 0;
}

std::vector<qint64> CodeBrowserDialog::records() const {
    std::vector<qint64> list;
    list.reserve(model_->rows().size());
    for (const BrowserRow& r : model_->rows())
        list.push_back(r.record);
    return list;
}

void CodeBrowserDialog::reload(qint64 record, int fallbackRow) {
    model_->setRows(browserRows(context().session.db(), mode_));
    int row = browserRowOfRecord(model_->rows(), record);
    if (row < 0 && model_->rowCount() > 0)
        row = std::clamp(fallbackRow, 0, model_->rowCount() - 1);
    setCurrentRow(row);
}

void CodeBrowserDialog::runAction(BrowserAction action) {
    if (!browserHasButton(mode_, action))
        return;
    runGuarded(context(), [&] {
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
    grid()->setFocus();
}

void CodeBrowserDialog::openDetail(BrowserAction action) {
    const qint64 record = currentRecord();
    const BrowserCheck check = checkBrowserAction(context().session.db(), mode_, action, record);
    if (!check.proceed) {
        if (!check.warning.isEmpty())
            context().messages.warning(check.warning);
        return;
    }
    const qint64 module = browserActionModule(mode_, action);
    if (!context().allowed(module))
        return;
    const int row = currentRow();
    const qint64 shown = action == BrowserAction::Add ? 0 : record;
    const qint64 saved = runMasterDetailForm(context(), module, shown, records(), this);
    reload(saved > 0 ? saved : record, row);
}

void CodeBrowserDialog::deleteCurrent() {
    const qint64 record = currentRecord();
    if (record <= 0 || !context().allowed(browserActionModule(mode_, BrowserAction::Delete)))
        return;
    Database& db = context().session.db();
    const BrowserCheck check = checkBrowserDelete(db, mode_, record);
    if (!check.proceed) {
        if (!check.warning.isEmpty())
            context().messages.warning(check.warning);
        return;
    }
    if (!context().messages.confirm(master_msg::kDeleteQuestion, master_msg::kConfirmTitle))
        return;
    const int row = currentRow();
    bool deleted = false;
    {
        Hourglass busy;
        deleted = deleteBrowserRecord(db, mode_, record);
    }
    // Another workstation may have started using it since the first check.
    if (!deleted)
        context().messages.warning(master_msg::kInUse);
    reload(deleted ? 0 : record, row);
}

void CodeBrowserDialog::search() {
    const qint64 record = currentRecord();
    if (record <= 0 || !context().allowed(browserActionModule(mode_, BrowserAction::Search)))
        return;
    const int row = currentRow();
    context().openLinkedForm(browserActionModule(mode_, BrowserAction::Search), record, this);
    reload(record, row);
}

void CodeBrowserDialog::done(int result) {
    if (mode_ == MasterTable::PropertyTypes)
        runGuarded(context(), [this] { applyPropertyTypeRenames(context().session.db()); });
    QDialog::done(result);
}

void runCodeBrowser(AppContext& ctx, MasterTable mode, QWidget* parent) {
    CodeBrowserDialog browser(ctx, mode, parent);
    browser.exec();
}
