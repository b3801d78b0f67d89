#include "app/TodoRules.h"

#include "data/Schema.h"
#include "data/TextUtil.h"

#include <algorithm>

namespace {

constexpr int kNewItemGraceDays = 7;

// Takes the default from the schema, so new items follow a change there. Neither pointer is
// tested: the table and the column must exist in the schema.
QString columnDefault(std::string_view column) {
    const ColumnDef* def = findTable(QStringLiteral("todolist"))->column(column);
    return QString::fromLatin1(def->defaultText);
}

}  // namespace

std::optional<int> todoDaysDue(QDate today, QDate dueDate) {
    if (!today.isValid() || !dueDate.isValid())
        return std::nullopt;
    return static_cast<int>(today.daysTo(dueDate));
}

// The order of the tests decides. With 7 grace days, 5 days due gives yellow, 8 white, 0 lime and
// -1 orange. Digits too long for an int convert to 0, so no future date is then yellow.
TodoColour todoRowColour(const QString& graceDaysText, int daysDue, bool archived) {
    const QString grace = graceDaysText.trimmed();
    if (grace.isEmpty() || !isAllDigits(grace))
        return TodoColour::Normal;
    if (archived)
        return TodoColour::Aqua;
    if (daysDue > 0 && daysDue <= grace.toInt())
        return TodoColour::Yellow;
    if (daysDue < 0)
        return TodoColour::Orange;
    if (daysDue == 0)
        return TodoColour::Lime;
    return TodoColour::White;
}

// The record number stays 0, and the due date is moved by the same 7 days that are shown as grace
// days.
TodoItem newTodoItem(QDate programDate) {
    TodoItem item;
    item.entryDate = programDate;
    item.description = QStringLiteral("*Change Me*");
    item.graceDays = kNewItemGraceDays;
    item.dueDate = programDate.addDays(kNewItemGraceDays);
    item.archived = false;
    item.raisedBy = columnDefault("raisedby");
    item.toDoBy = columnDefault("todoby");
    return item;
}

QString todoDateProblem(TodoField left, const EnteredDate& entry, const EnteredDate& due) {
    const bool leftEntry = left == TodoField::EntryDate;
    const QString own = enteredDateProblem(leftEntry ? entry : due);
    if (!own.isEmpty())
        return own;
    // The order of the dates is tested only when both are valid; equal dates pass.
    if (!entry.date.isValid() || !due.date.isValid() || entry.date <= due.date)
        return {};
    return leftEntry ? QStringLiteral("Entry date must be earlier than or equal the due date")
                     : QStringLiteral("Due date must be later than or equal to the entry date");
}

QString todoTextProblem(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("Field cannot be blank") : QString();
}

int todoGraceDays(const QString& text) {
    // Text that is no number converts to 0, "-3" is raised to 0 and "1500" is cut to 999.
    return std::clamp(text.trimmed().toInt(), 0, kMaxGraceDays);
}

QString todoFieldName(TodoField field) {
    switch (field) {
        case TodoField::EntryDate:
            return QStringLiteral("entryDate");
        case TodoField::Description:
            return QStringLiteral("description");
        case TodoField::GraceDays:
            return QStringLiteral("graceDays");
        case TodoField::DueDate:
            return QStringLiteral("dueDate");
        case TodoField::RaisedBy:
            return QStringLiteral("raisedBy");
        case TodoField::ToDoBy:
            return QStringLiteral("toDoBy");
    }
    return {};
}

std::vector<Problem> todoItemProblems(const TodoItem& item) {
    return todoItemProblems(item, enteredDate(item.entryDate), enteredDate(item.dueDate));
}

std::vector<Problem> todoItemProblems(const TodoItem& item, const EnteredDate& entry,
                                      const EnteredDate& due) {
    std::vector<Problem> problems;
    const auto add = [&problems](TodoField field, const QString& message) {
        if (!message.isEmpty())
            problems.push_back({message, todoFieldName(field)});
    };
    add(TodoField::EntryDate, todoDateProblem(TodoField::EntryDate, entry, due));
    add(TodoField::Description, todoTextProblem(item.description));
    // Checks only the date itself. The order of the two dates was tested with the entry date, so a
    // wrong order is reported once, on that field.
    add(TodoField::DueDate, enteredDateProblem(due));
    add(TodoField::RaisedBy, todoTextProblem(item.raisedBy));
    add(TodoField::ToDoBy, todoTextProblem(item.toDoBy));
    return problems;
}
