#pragma once

#include "app/TodoStore.h"
#include "data/TableServices.h"
#include "ui/FormMode.h"

#include <QDialog>

struct AppContext;
class DateField;
class FieldMarker;
class OverwriteLineEdit;
class QCheckBox;
class QPushButton;
class QSpinBox;

// Adds to-do items one after another, or changes the one the grid points at.
class TodoItemForm : public QDialog {
    Q_OBJECT
  public:
    // record names the item to change and is ignored in add mode.
    TodoItemForm(AppContext& ctx, FormMode mode, qint64 record, QWidget* parent = nullptr);

    // The item saved last, so the grid can point at it; 0 before any save.
    qint64 lastSaved() const { return lastSaved_; }

  private:
    void buildFields();
    void nameWidgets();
    void buildLayout();
    void wireChecks();
    void showItem(const TodoItem& item);
    void startNewItem();
    TodoItem itemFromFields() const;
    QWidget* fieldWidget(TodoField field) const;
    void leaveDate(TodoField left);
    void leaveGraceDays();
    void updateCaption();
    void save();

    AppContext& ctx_;
    FormMode mode_;
    TableUse todoTable_;
    TodoStore store_;
    qint64 record_ = 0;
    // The item being changed as the form first showed it.
    TodoItem shown_;
    int count_ = 1;
    qint64 lastSaved_ = 0;
    FieldMarker* marker_ = nullptr;
    DateField* entryDate_ = nullptr;
    OverwriteLineEdit* description_ = nullptr;
    QSpinBox* graceDays_ = nullptr;
    DateField* dueDate_ = nullptr;
    OverwriteLineEdit* raisedBy_ = nullptr;
    OverwriteLineEdit* toDoBy_ = nullptr;
    QCheckBox* archived_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
