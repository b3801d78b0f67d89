#pragma once

#include "data/TableServices.h"
#include "security/ModuleAccessStore.h"

#include <QDialog>

struct AppContext;
class ModuleAccessModel;
class QLabel;
class QPushButton;
class QTreeView;

// "Manage Module Access Levels": the modules of the installation's mode by
// menu group, each level edited in place and written as soon as it is entered.
class ModuleAccessDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ModuleAccessDialog(AppContext& ctx, QWidget* parent = nullptr);

    // Rebuilds the list from the master list, keeping the levels in force.
    void refresh();

  private:
    QTreeView* buildTree();
    void showStatus(const QString& text);

    AppContext& ctx_;
    TableUse modulesTable_;
    ModuleAccessStore store_;
    ModuleAccessModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* refresh_ = nullptr;
};
