#pragma once

#include "masters/AccountRules.h"
#include "masters/ui/MasterRecordForm.h"

// The account form's reduced layout: an adjustment type's code and name.
class AdjustmentTypeForm : public MasterRecordForm<AdjustmentTypeRow> {
    Q_OBJECT
  public:
    AdjustmentTypeForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent = nullptr);
};
