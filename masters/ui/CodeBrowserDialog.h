#pragma once

#include "data/TableServices.h"
#include "masters/CodeBrowser.h"
#include "ui/GridListDialog.h"
#include "ui/RowTableModel.h"

#include <memory>
#include <vector>

// Lists the rows of one kind of master data and opens, deletes or searches
// them through their detail forms, each button after its access check.
class CodeBrowserDialog : public GridListDialog {
    Q_OBJECT
  public:
    CodeBrowserDialog(AppContext& ctx, MasterTable mode, QWidget* parent = nullptr);
    ~CodeBrowserDialog() override;

    MasterTable mode() const { return mode_; }
    const RowTableModel<BrowserRow>& rows() const { return *model_; }
    // The record of the grid's current row, 0 when there is none.
    qint64 currentRecord() const;

    // What the button of the action does.
    void runAction(BrowserAction action);

    void done(int result) override;

  private:
    void addButtons();
    void reload(qint64 record, int fallbackRow);
    void openDetail(BrowserAction action);
    void deleteCurrent();
    void search();
    std::vector<qint64> records() const;

    MasterTable mode_;
    std::vector<std::unique_ptr<TableUse>> tables_;
    RowTableModel<BrowserRow>* model_ = nullptr;
};

// Opens the browser of the mode modally.
void runCodeBrowser(AppContext& ctx, MasterTable mode, QWidget* parent);
