#pragma once

#include "data/TableServices.h"
#include "masters/AccountRules.h"
#include "ui/RecordForm.h"

// The account form's reduced layout: an adjustment type's code and name.
class AdjustmentTypeForm : public RecordForm {
    Q_OBJECT
  public:
    AdjustmentTypeForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent = nullptr);

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;
    void showRow();
    QString enter(const char* column);

    TableUse table_;
    AdjustmentTypeRow row_;
};
