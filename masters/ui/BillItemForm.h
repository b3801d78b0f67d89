#pragma once

#include "data/TableServices.h"
#include "masters/BillItemRules.h"
#include "ui/RecordForm.h"

// One bill item: its code, name, income account and the two flags its
// debtors' standing items start from.
class BillItemForm : public RecordForm {
    Q_OBJECT
  public:
    BillItemForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent = nullptr);

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;
    void showRow();
    QString enter(const char* column);

    TableUse table_;
    TableUse accounts_;
    BillItemRow row_;
};
