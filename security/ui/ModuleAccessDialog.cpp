/*
 * Shows the modules of the current mode as a tree whose levels are edited in place. The delegate
 * supplies the editor, and the model writes an accepted level through the store at once, which is
 * why there is no save button. Refresh rebuilds the table from the master list and then has the
 * model read it again.
 */
#include "security/ui/ModuleAccessDialog.h"

#include "data/Session.h"
#include "security/ui/AccessLevelDelegate.h"
#include "security/ui/ModuleAccessModel.h"
#include "ui/AppContext.h"
#include "ui/Guarded.h"
#include "ui/Hourglass.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>

namespace {

const FieldDef kFields[] = {
    {.name = "modules", .label = "", .kind = FieldKind::Tree},
    {.name = "status", .label = "", .kind = FieldKind::Label},
};

}  // namespace

ModuleAccessDialog::ModuleAccessDialog(AppContext& ctx, QWidget* parent)
    : FieldForm(ctx, kFields, {}, parent),
      modulesTable_(ctx.session.tables(), QStringLiteral("mnmodcod")),
      store_(ctx.session.db()) {
    setWindowTitle(QStringLiteral("Manage Module Access Levels"));
    // The model is given this dialog's store and reads its groups on construction, so it is ready
    // before setUpTree attaches it.
    model_ = new ModuleAccessModel(store_, ctx.session.state().realEstateMode, this);
    setUpTree();
    addButton(QStringLiteral("&Refresh"), "refresh", "view-refresh", [this] { refresh(); });
    saveButton()->hide();
    cancelButton()->setText(QStringLiteral("Close"));
    cancelButton()->setIcon(QIcon::fromTheme(QStringLiteral("window-close")));
    cancelButton()->setObjectName(QStringLiteral("close"));
    resize(560, 620);
}

void ModuleAccessDialog::setUpTree() {
    tree_ = widgetAs<QTreeView>("modules");
    // Must precede the header settings: the columns exist only once a model is set, and a resize
    // mode applies to an existing column.
    tree_->setModel(model_);
    tree_->setItemDelegateForColumn(ModuleAccessModel::AccessColumn,
                                    new AccessLevelDelegate(tree_));
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(ModuleAccessModel::NameColumn, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(ModuleAccessModel::AccessColumn,
                                          QHeaderView::ResizeToContents);
    tree_->expandAll();

    auto* expand = new QAction(QStringLiteral("&Expand All Nodes"), tree_);
    auto* collapse = new QAction(QStringLiteral("&Collapse All Nodes"), tree_);
    connect(expand, &QAction::triggered, tree_, &QTreeView::expandAll);
    connect(collapse, &QAction::triggered, tree_, &QTreeView::collapseAll);
    tree_->addActions({expand, collapse});
    // With this policy the tree builds its context menu from the actions added above.
    tree_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The text goes to the dialog's own label and also to the hook in the context, when one is set.
void ModuleAccessDialog::showStatus(const QString& text) {
    setText("status", text);
    if (context().setStatusText)
        context().setStatusText(text);
}

void ModuleAccessDialog::refresh() {
    // Blocks input to the whole dialog, so no level can be edited and no second refresh started
    // while the table is rebuilt.
    setEnabled(false);
    showStatus(QStringLiteral("Updating module names..."));
    // Runs on every way out, an exception included, so the dialog is enabled again and the tree
    // shows what the table then holds.
    const auto restore = qScopeGuard([this] {
        model_->reload();
        // Reloading resets the model, which collapses the tree, so it is opened again.
        tree_->expandAll();
        showStatus(QString());
        setEnabled(true);
    });
    // Declared after the guard and therefore destroyed first: the hourglass ends before the tree
    // is reloaded.
    Hourglass busy;
    runGuarded(context(), [this] { refreshFromMasterList(context().session.db()); });
}
