#pragma once

#include "data/TableServices.h"
#include "security/ModuleAccessStore.h"
#include "ui/FieldForm.h"

class ModuleAccessModel;
class QTreeView;

// "Manage Module Access Levels": the modules of the installation's mode by
// menu group, each level edited in place and written as soon as it is entered.
class ModuleAccessDialog : public FieldForm {
    Q_OBJECT
  public:
    explicit ModuleAccessDialog(AppContext& ctx, QWidget* parent = nullptr);

    // Rebuilds the list from the master list, keeping the levels in force.
    void refresh();

  protected:
    // Every level is written as it is entered; there is nothing left to save.
    void save() override {}

  private:
    void setUpTree();
    void showStatus(const QString& text);

    TableUse modulesTable_;
    ModuleAccessStore store_;
    ModuleAccessModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
};
