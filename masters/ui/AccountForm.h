#pragma once

#include "masters/AccountRules.h"
#include "masters/ui/MasterRecordForm.h"

// One account of the chart of accounts: code, name, type and the two flags.
class AccountForm : public MasterRecordForm<AccountRow> {
    Q_OBJECT
  public:
    AccountForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent = nullptr);

  private:
    void showRow() override;
    QString selectedType() const;
};
