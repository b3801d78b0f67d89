#include "app/ui/TodoItemForm.h"

#include "data/DbError.h"
#include "data/Session.h"
#include "ui/AppContext.h"
#include "ui/DateField.h"
#include "ui/EnterNavigation.h"
#include "ui/FieldEvents.h"
#include "ui/FieldMarker.h"
#include "ui/MessageService.h"
#include "ui/OverwriteLineEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kNoun = QStringLiteral("To-Do Items");
constexpr int kDescriptionWidth = 100;
constexpr int kPersonWidth = 15;

OverwriteLineEdit* makeTextField(QWidget* parent, int width, bool selectAll) {
    auto* field = new OverwriteLineEdit(parent);
    field->setMaxLength(width);
    field->setSelectAllOnEntry(selectAll);
    return field;
}

}  // namespace

TodoItemForm::TodoItemForm(AppContext& ctx, FormMode mode, qint64 record, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      mode_(mode),
      todoTable_(ctx.session.tables(), QStringLiteral("todolist")),
      store_(ctx.session.db()) {
    buildFields();
    buildLayout();
    wireChecks();
    installEnterNavigation(this);
    if (mode_ == FormMode::Add) {
        startNewItem();
    } else {
        record_ = record;
        showItem(store_.load(record).value_or(TodoItem{}));
        shown_ = itemFromFields();
    }
    updateCaption();
    entryDate_->setFocus();
}

void TodoItemForm::buildFields() {
    const bool adding = mode_ == FormMode::Add;
    entryDate_ = new DateField(this);
    description_ = makeTextField(this, kDescriptionWidth, adding);
    graceDays_ = new QSpinBox(this);
    graceDays_->setRange(0, kMaxGraceDays);
    graceDays_->setSingleStep(1);
    dueDate_ = new DateField(this);
    raisedBy_ = makeTextField(this, kPersonWidth, adding);
    toDoBy_ = makeTextField(this, kPersonWidth, adding);
    archived_ = new QCheckBox(QStringLiteral("&Archived"), this);
    save_ = new QPushButton(QIcon::fromTheme(QStringLiteral("document-save")),
                            QStringLiteral("Sa&ve"), this);
    cancel_ = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")),
                              QStringLiteral("Cancel"), this);
    marker_ = new FieldMarker(this);
    marker_->addButton(save_);
    nameWidgets();
}

void TodoItemForm::nameWidgets() {
    const std::pair<QWidget*, const char*> names[] = {
        {entryDate_, "entryDate"}, {description_, "description"},
        {graceDays_, "graceDays"}, {dueDate_, "dueDate"},
        {raisedBy_, "raisedBy"},   {toDoBy_, "toDoBy"},
        {archived_, "archived"},   {save_, "save"},
        {cancel_, "cancel"}};
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));
}

void TodoItemForm::buildLayout() {
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Entry Date:"), entryDate_);
    fields->addRow(QStringLiteral("&Description:"), description_);
    fields->addRow(QStringLiteral("&Grace Days:"), graceDays_);
    fields->addRow(QStringLiteral("D&ue Date:"), dueDate_);
    fields->addRow(QStringLiteral("&Raised By:"), raisedBy_);
    fields->addRow(QStringLiteral("&To Do By:"), toDoBy_);
    fields->addRow(QString(), archived_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    description_->setMinimumWidth(description_->fontMetrics().averageCharWidth() * 50);
    setTabOrder(entryDate_, description_);
    setTabOrder(description_, graceDays_);
    setTabOrder(graceDays_, dueDate_);
    setTabOrder(dueDate_, raisedBy_);
    setTabOrder(raisedBy_, toDoBy_);
    setTabOrder(toDoBy_, archived_);
    setTabOrder(archived_, save_);
    setTabOrder(save_, cancel_);
}

void TodoItemForm::wireChecks() {
    onLeave(entryDate_, [this] { leaveDate(TodoField::EntryDate); });
    onLeave(dueDate_, [this] { leaveDate(TodoField::DueDate); });
    onLeave(graceDays_, [this] { leaveGraceDays(); });
    for (OverwriteLineEdit* field : {description_, raisedBy_, toDoBy_}) {
        onLeave(field, [this, field] { marker_->set(field, todoTextProblem(field->text())); });
    }
    connect(save_, &QPushButton::clicked, this, &TodoItemForm::save);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TodoItemForm::showItem(const TodoItem& item) {
    entryDate_->setDate(item.entryDate);
    description_->setText(item.description);
    graceDays_->setValue(item.graceDays);
    dueDate_->setDate(item.dueDate);
    raisedBy_->setText(item.raisedBy);
    toDoBy_->setText(item.toDoBy);
    archived_->setChecked(item.archived);
}

void TodoItemForm::startNewItem() {
    marker_->clearAll();
    showItem(newTodoItem(ctx_.session.state().programDate));
}

TodoItem TodoItemForm::itemFromFields() const {
    TodoItem item;
    item.record = record_;
    item.entryDate = entryDate_->date();
    item.dueDate = dueDate_->date();
    item.description = description_->text();
    item.graceDays = todoGraceDays(graceDays_->cleanText());
    item.archived = archived_->isChecked();
    item.raisedBy = raisedBy_->text();
    item.toDoBy = toDoBy_->text();
    return item;
}

QWidget* TodoItemForm::fieldWidget(TodoField field) const {
    switch (field) {
        case TodoField::EntryDate:
            return entryDate_;
        case TodoField::Description:
            return description_;
        case TodoField::GraceDays:
            return graceDays_;
        case TodoField::DueDate:
            return dueDate_;
        case TodoField::RaisedBy:
            return raisedBy_;
        case TodoField::ToDoBy:
            return toDoBy_;
    }
    return entryDate_;
}

void TodoItemForm::leaveDate(TodoField left) {
    marker_->clear(entryDate_);
    marker_->clear(dueDate_);
    marker_->set(fieldWidget(left), todoDateProblem(left, enteredDate(entryDate_->text()),
                                                    enteredDate(dueDate_->text())));
}

void TodoItemForm::leaveGraceDays() {
    graceDays_->setValue(todoGraceDays(graceDays_->cleanText()));
}

void TodoItemForm::updateCaption() {
    setWindowTitle(modeCaption(mode_, kNoun, count_));
}

void TodoItemForm::save() {
    const TodoItem item = itemFromFields();
    const std::vector<TodoProblem> problems =
        todoItemProblems(item, enteredDate(entryDate_->text()), enteredDate(dueDate_->text()));
    for (const TodoProblem& problem : problems)
        marker_->mark(fieldWidget(problem.field), problem.message);
    if (!problems.empty()) {
        entryDate_->setFocus();
        return;
    }
    try {
        if (mode_ == FormMode::Add) {
            lastSaved_ = store_.insert(item);
        } else {
            store_.update(shown_, item);
            lastSaved_ = item.record;
        }
    } catch (const DbError& e) {
        ctx_.messages.error(e.message());
        entryDate_->setFocus();
        return;
    }
    if (mode_ != FormMode::Add) {
        accept();
        return;
    }
    ++count_;
    updateCaption();
    startNewItem();
    entryDate_->setFocus();
}
