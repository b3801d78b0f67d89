#pragma once

#include "clients/ClientTransaction.h"
#include "ui/GridListDialog.h"
#include "ui/ModeCaption.h"
#include "ui/RowTableModel.h"

// "Maintain Client Transactions": the manual entries on the clients'
// accounts by date, with their entry form and delete.
class ClientTransactionDialog : public GridListDialog {
    Q_OBJECT
  public:
    explicit ClientTransactionDialog(AppContext& ctx, QWidget* parent = nullptr);

    qint64 currentRecord() const;
    const std::vector<ClientTransactionRow>& rows() const;

  private:
    void reread(qint64 wanted);
    void enter(EditMode mode, qint64 module);
    void removeCurrent();

    RowTableModel<ClientTransactionRow>* model_ = nullptr;
};
