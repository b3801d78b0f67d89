#pragma once

#include "app/TodoRules.h"

#include <optional>
#include <vector>

class Database;

// One line of the to-do grid: the stored item with its grace days as stored
// (possibly blank) and its days due on the program date.
struct TodoRow {
    TodoItem item;
    QString graceDaysText;
    std::optional<int> daysDue;
};

// Reading and writing the office's to-do items in `todolist`.
class TodoStore {
  public:
    explicit TodoStore(Database& db);

    // Open items first, then archived ones, each by due date.
    std::vector<TodoRow> list(QDate today) const;
    std::optional<TodoItem> load(qint64 record) const;

    // Returns the record number the store gave the new item.
    qint64 insert(const TodoItem& item);
    // Writes only the fields that differ between `before` (as the form showed
    // the item) and `after`, so another workstation's edits of the rest stay.
    void update(const TodoItem& before, const TodoItem& after);
    void remove(qint64 record);

  private:
    Database& db_;
};
