#pragma once

#include "masters/BillItemRules.h"
#include "masters/ui/MasterRecordForm.h"

// One bill item: its code, name, income account and the two flags its
// debtors' standing items start from.
class BillItemForm : public MasterRecordForm<BillItemRow> {
    Q_OBJECT
  public:
    BillItemForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent = nullptr);

  private:
    void showRow() override;
    void showRecord(qint64 record) override;
};
