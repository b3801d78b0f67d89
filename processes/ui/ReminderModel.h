#pragma once

#include "processes/ReminderControl.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

// The reminder control list as a grid: codes and name read-only, letter type,
// first-sent date and circular flag edited in place. Each edit is checked by
// the core's cell rules; an accepted change is handed on at once.
class ReminderModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        ClientCode,
        DebtorCode,
        DebtorName,
        LetterType,
        FirstSent,
        Circular,
        ColumnCount
    };

    // changed receives the row after every edit; told receives the message of
    // a corrected entry.
    ReminderModel(std::function<void(const ReminderRow&)> changed,
                  std::function<void(const CellCheck&)> told, QObject* parent = nullptr);

    void setRows(std::vector<ReminderRow> rows);
    const ReminderRow& row(int r) const { return rows_.at(static_cast<std::size_t>(r)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  private:
    void apply(ReminderRow& row, int column, const QVariant& value);

    std::vector<ReminderRow> rows_;
    std::function<void(const ReminderRow&)> changed_;
    std::function<void(const CellCheck&)> told_;
};
