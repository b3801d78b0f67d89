#include "security/ui/ModuleAccessDialog.h"

#include "data/Session.h"
#include "security/ui/AccessLevelDelegate.h"
#include "security/ui/ModuleAccessModel.h"
#include "ui/AppContext.h"
#include "ui/Guarded.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>
#include <QVBoxLayout>

ModuleAccessDialog::ModuleAccessDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      modulesTable_(ctx.session.tables(), QStringLiteral("mnmodcod")),
      store_(ctx.session.db()) {
    setWindowTitle(QStringLiteral("Manage Module Access Levels"));
    model_ = new ModuleAccessModel(store_, ctx.session.state().realEstateMode, this);

    refresh_ = new QPushButton(QIcon::fromTheme(QStringLiteral("view-refresh")),
                               QStringLiteral("&Refresh"), this);
    refresh_->setObjectName(QStringLiteral("refresh"));
    refresh_->setAutoDefault(false);
    auto* close = new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")),
                                  QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setAutoDefault(false);
    connect(refresh_, &QPushButton::clicked, this, [this] { refresh(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(refresh_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTree(), 1);
    layout->addLayout(buttons);
    resize(560, 620);
}

QTreeView* ModuleAccessDialog::buildTree() {
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("modules"));
    tree_->setModel(model_);
    tree_->setItemDelegateForColumn(ModuleAccessModel::AccessColumn,
                                    new AccessLevelDelegate(tree_));
    tree_->setAlternatingRowColors(true);
    tree_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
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
    tree_->setContextMenuPolicy(Qt::ActionsContextMenu);
    return tree_;
}

void ModuleAccessDialog::showStatus(const QString& text) {
    status_->setText(text);
    if (ctx_.setStatusText)
        ctx_.setStatusText(text);
}

void ModuleAccessDialog::refresh() {
    setEnabled(false);
    showStatus(QStringLiteral("Updating module names..."));
    const auto restore = qScopeGuard([this] {
        model_->reload();
        tree_->expandAll();
        showStatus(QString());
        setEnabled(true);
    });
    Hourglass busy;
    runGuarded(ctx_, [this] { refreshFromMasterList(ctx_.session.db()); });
}
