#pragma once

#include "app/TodoStore.h"
#include "ui/RowTableModel.h"

// The to-do items as the main window's grid shows them, each row painted by
// how near its due date is.
class TodoModel : public RowTableModel<TodoRow> {
  public:
    enum Column { EntryDate, Description, GraceDays, DueDate, DaysDue, RaisedBy, ToDoBy, Archived };

    explicit TodoModel(QObject* parent = nullptr);

    // 0 outside the rows.
    qint64 recordAt(int row) const { return hasRow(row) ? this->row(row).item.record : 0; }
    int rowOf(qint64 record) const {
        return find([record](const TodoRow& r) { return r.item.record == record; });
    }
};
