#pragma once

#include "app/TodoStore.h"
#include "data/TableServices.h"
#include "ui/RecordForm.h"

// Adds to-do items one after another, or changes the one the grid points at.
class TodoItemForm : public RecordForm {
    Q_OBJECT
  public:
    // record names the item to change and is ignored in add mode.
    TodoItemForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent = nullptr);

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;
    void showItem(const TodoItem& item);
    TodoItem itemFromFields() const;
    QString dateCheck(TodoField left);

    TableUse todoTable_;
    TodoStore store_;
    // The item being changed as the form first showed it, so only what the
    // operator edits is written.
    TodoItem shown_;
};
