#pragma once

#include "debtors/OpeningBalanceList.h"
#include "ui/GridListDialog.h"
#include "ui/ModeCaption.h"
#include "ui/RowTableModel.h"

class DateField;

// The client or debtor opening balances, edited as a list. Closing the list
// writes all balances of its kind back to the ledgers at once when anything
// was saved or deleted; a write that fails keeps the list open so nothing the
// operator entered is lost.
class OpeningBalanceDialog : public GridListDialog {
    Q_OBJECT
  public:
    OpeningBalanceDialog(AppContext& ctx, OpeningKind kind, QWidget* parent = nullptr);

    const OpeningBalanceList& list() const { return list_; }
    QDate contraDate() const;

  public slots:
    void done(int result) override;

  private:
    struct Modules {
        qint64 add, change, display, remove;
    };
    static Modules modulesOf(OpeningKind kind);

    void refresh(int row);
    void enter(EditMode mode, qint64 module);
    void removeCurrent();
    bool writeBack();

    OpeningBalanceList list_;
    Modules modules_;
    QDate defaultDate_;
    RowTableModel<OpeningRow>* model_ = nullptr;
    DateField* date_ = nullptr;
};
