#pragma once

#include "data/TableServices.h"
#include "ui/ModeCaption.h"

#include <QWidget>

struct AppContext;
class QAction;
class QTableView;
class TodoModel;

// The office's to-do list as the main window shows it: a read-only grid with
// its commands on a pop-up menu and on the keyboard. Commands do nothing while
// the panel is hidden.
class TodoPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TodoPanel(AppContext& ctx, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    TodoModel* model() const { return model_; }
    // 0 when the grid has no current row.
    qint64 currentRecord() const;

  public slots:
    void addItem();
    void changeItem();
    void deleteItem();
    void reload();
    // Long descriptions shown in full on taller rows, or every row back to one line.
    void expandAll();
    void collapseAll();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildGrid();
    void buildMenu();
    QAction* makeAction(const QString& text, const QKeySequence& key, void (TodoPanel::*slot)());
    void openForm(qint64 module, EditMode mode, qint64 record);
    void selectRecord(qint64 record, int fallbackRow);

    AppContext& ctx_;
    TableUse todoTable_;
    TodoModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
};
