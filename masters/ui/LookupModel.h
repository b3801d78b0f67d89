#pragma once

#include "masters/LookupKinds.h"

#include <QAbstractTableModel>
#include <vector>

// The rows of one pick list: key, name and, for debtors, the client's name.
class LookupModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    LookupModel(const LookupKind& kind, std::vector<LookupRow> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QString key(int row) const;
    // The row whose key is exactly the text, case and all; -1 when none.
    int rowOfKey(const QString& key) const;
    // The first row whose value in the column starts with the text, ignoring
    // case; -1 when none.
    int firstRowStartingWith(int column, const QString& text) const;
    int sortColumn() const { return sortColumn_; }

  private:
    QString cell(const LookupRow& row, int column) const;

    const LookupKind& kind_;
    std::vector<LookupRow> rows_;
    int sortColumn_ = 0;
};
