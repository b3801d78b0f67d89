#pragma once

#include "debtors/BillApplication.h"
#include "ui/RowTableModel.h"

// The outstanding bills of "Select Bills For Application"; only the Toggle
// column can be ticked, and a tick is handed on at once.
class ApplicationRowsModel : public RowTableModel<ApplicationRow> {
    Q_OBJECT
  public:
    static constexpr int kToggleColumn = 5;

    explicit ApplicationRowsModel(QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    void toggled(int row, bool ticked);
};
