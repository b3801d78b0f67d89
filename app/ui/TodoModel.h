#pragma once

#include "app/TodoStore.h"

#include <QAbstractTableModel>
#include <vector>

// The to-do items as the main window's grid shows them, each row painted by
// how near its due date is.
class TodoModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { EntryDate, Description, GraceDays, DueDate, DaysDue, RaisedBy, ToDoBy, Archived };
    static constexpr int kColumnCount = Archived + 1;

    explicit TodoModel(QObject* parent = nullptr);

    void setRows(std::vector<TodoRow> rows);
    // 0 outside the rows.
    qint64 recordAt(int row) const;
    int rowOf(qint64 record) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    QVariant display(const TodoRow& row, int column) const;
    QVariant background(const TodoRow& row) const;

    std::vector<TodoRow> rows_;
};
