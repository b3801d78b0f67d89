#include "app/ui/TodoItemForm.h"

#include "data/Session.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"

namespace {

// The & marks a label's shortcut letter, and no two labels share one: Due Date uses u because
// Description has D.
const FieldDef kFields[] = {
    {.name = "entryDate", .label = "&Entry Date:", .kind = FieldKind::Date},
    {.name = "description", .label = "&Description:", .width = 100},
    {.name = "graceDays",
     .label = "&Grace Days:",
     .kind = FieldKind::Number,
     .maximum = kMaxGraceDays},
    {.name = "dueDate", .label = "D&ue Date:", .kind = FieldKind::Date},
    {.name = "raisedBy", .label = "&Raised By:", .width = 15},
    {.name = "toDoBy", .label = "&To Do By:", .width = 15},
    {.name = "archived", .label = "&Archived", .kind = FieldKind::Check},
};

}  // namespace

TodoItemForm::TodoItemForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent)
    : RecordForm(ctx, mode, QStringLiteral("To-Do Items"), kFields, {}, parent),
      todoTable_(ctx.session.tables(), QStringLiteral("todolist")),
      store_(ctx.session.db()) {
    setCheck("entryDate", [this] { return dateCheck(TodoField::EntryDate); });
    setCheck("dueDate", [this] { return dateCheck(TodoField::DueDate); });
    setCheck("graceDays", [this] {
        setNumber("graceDays", todoGraceDays(text("graceDays")));
        return QString();
    });
    for (const char* name : {"description", "raisedBy", "toDoBy"}) {
        setCheck(name, [this, name] { return todoTextProblem(text(name)); });
    }
    // Comes last, when the checks and store_ are in place. From RecordForm's own constructor this
    // class's overrides could not be reached yet.
    start(record);
}

// Only the date left is blamed, so the other one loses an older mark.
QString TodoItemForm::dateCheck(TodoField left) {
    marker().clear(widget(left == TodoField::EntryDate ? "dueDate" : "entryDate"));
    return todoDateProblem(left, enteredDate(text("entryDate")), enteredDate(text("dueDate")));
}

void TodoItemForm::showItem(const TodoItem& item) {
    setDate("entryDate", item.entryDate);
    setText("description", item.description);
    setNumber("graceDays", item.graceDays);
    setDate("dueDate", item.dueDate);
    setText("raisedBy", item.raisedBy);
    setText("toDoBy", item.toDoBy);
    setChecked("archived", item.archived);
}

void TodoItemForm::clearForNew() {
    showItem(newTodoItem(context().session.state().programDate));
}

void TodoItemForm::showRecord(qint64 record) {
    showItem(store_.load(record).value_or(TodoItem{}));
    // Taken from the fields, not from the loaded item, so that both items given to the update have
    // passed through the same conversions and a value the fields alter by themselves doesn't count
    // as an edit.
    shown_ = itemFromFields();
}

TodoItem TodoItemForm::itemFromFields() const {
    TodoItem item;
    item.record = current();
    item.entryDate = date("entryDate");
    item.dueDate = date("dueDate");
    item.description = text("description");
    item.graceDays = todoGraceDays(text("graceDays"));
    item.archived = checked("archived");
    item.raisedBy = text("raisedBy");
    item.toDoBy = text("toDoBy");
    return item;
}

qint64 TodoItemForm::store() {
    const TodoItem item = itemFromFields();
    if (mode() == EditMode::Add)
        return store_.insert(item);
    store_.update(shown_, item);
    return item.record;
}
