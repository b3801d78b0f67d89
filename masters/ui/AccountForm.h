#pragma once

#include "data/TableServices.h"
#include "masters/AccountRules.h"
#include "ui/RecordForm.h"

// One account of the chart of accounts: code, name, type and the two flags.
class AccountForm : public RecordForm {
    Q_OBJECT
  public:
    AccountForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent = nullptr);

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;
    void showRow();
    QString enter(const char* column, const QString& text);
    QString selectedType() const;

    TableUse table_;
    AccountRow row_;
};
