#pragma once

#include "data/TableServices.h"
#include "masters/CodeBrowser.h"
#include "ui/RowTableModel.h"

#include <QDialog>
#include <memory>
#include <vector>

struct AppContext;
class BrowserGrid;
class QPushButton;

// Lists the rows of one kind of master data and opens, deletes or searches
// them through their detail forms, each button after its access check.
class CodeBrowserDialog : public QDialog {
    Q_OBJECT
  public:
    CodeBrowserDialog(AppContext& ctx, MasterTable mode, QWidget* parent = nullptr);
    ~CodeBrowserDialog() override;

    MasterTable mode() const { return mode_; }
    BrowserGrid* grid() const { return grid_; }
    const RowTableModel<BrowserRow>& rows() const { return *model_; }
    // The record of the grid's current row, 0 when there is none.
    qint64 currentRecord() const;

    // What the button of the action does.
    void runAction(BrowserAction action);

    void done(int result) override;

  private:
    void buildGrid();
    QWidget* buildButtons();
    void addButton(QWidget* row, BrowserAction action, const QString& caption, const char* name);
    void reload(qint64 record, int fallbackRow);
    void openDetail(BrowserAction action);
    void deleteCurrent();
    void search();
    std::vector<qint64> records() const;

    AppContext& ctx_;
    MasterTable mode_;
    std::vector<std::unique_ptr<TableUse>> tables_;
    RowTableModel<BrowserRow>* model_ = nullptr;
    BrowserGrid* grid_ = nullptr;
};

// Opens the browser of the mode modally.
void runCodeBrowser(AppContext& ctx, MasterTable mode, QWidget* parent);
