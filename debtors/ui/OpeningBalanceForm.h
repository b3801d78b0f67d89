#pragma once

#include "debtors/OpeningBalanceList.h"
#include "ui/RecordForm.h"

class QLabel;

// Adds, changes or shows one opening balance of the list. It edits only the
// list: the ledgers are written when the list closes. Records here are the
// rows' positions in the list counted from 1.
class OpeningBalanceForm : public RecordForm {
    Q_OBJECT
  public:
    // row is the list position to change or show; ignored in add mode.
    OpeningBalanceForm(AppContext& ctx, EditMode mode, OpeningBalanceList& list, int row,
                       QWidget* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;
    void showRow(const OpeningRow& row);
    QString codeCheck();
    QString amountCheck();

    OpeningBalanceList& list_;
    QLabel* name_ = nullptr;
    qint64 recno_ = -1;
};
