#pragma once

#include "data/DateUtil.h"
#include "data/Problem.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The fields of a to-do item, in the order the item form lists them.
enum class TodoField { EntryDate, Description, GraceDays, DueDate, RaisedBy, ToDoBy };

// How near an item is to its due date, as the to-do grid paints it.
enum class TodoColour { Normal, Aqua, Yellow, Orange, Lime, White };

struct TodoItem {
    qint64 record = 0;  // 0 until the item is stored
    QDate entryDate;
    QDate dueDate;
    QString description;
    int graceDays = 0;
    bool archived = false;
    QString raisedBy;
    QString toDoBy;
};

inline constexpr int kMaxGraceDays = 999;

// Whole days from today to the due date, negative when overdue; none without a due date.
std::optional<int> todoDaysDue(QDate today, QDate dueDate);

// Grace days that are blank or not all digits leave the row uncoloured; after
// that an archived row is aqua whatever its dates.
TodoColour todoRowColour(const QString& graceDaysText, int daysDue, bool archived);

// The item a new entry starts from on the given program date.
TodoItem newTodoItem(QDate programDate);

// The check on leaving one of the two dates as typed; empty when the field left
// is valid. Only the field left is ever blamed, so the caller clears both marks first.
QString todoDateProblem(TodoField left, const EnteredDate& entry, const EnteredDate& due);
// The check on leaving a text field that must be filled in.
QString todoTextProblem(const QString& text);
// Typed grace days: blank counts as 0, the rest is kept within 0 to 999.
int todoGraceDays(const QString& text);

// The name of the item form's field.
QString todoFieldName(TodoField field);

// Everything wrong with an item about to be stored, in field order, with its
// two dates as typed; each problem names the form's field.
std::vector<Problem> todoItemProblems(const TodoItem& item, const EnteredDate& entry,
                                      const EnteredDate& due);
// The same for an item built in code, whose invalid dates count as blank.
std::vector<Problem> todoItemProblems(const TodoItem& item);
