#pragma once

#include "clients/ClientTransaction.h"
#include "ui/RecordForm.h"

class QLabel;

// "Client Transactions": one manual entry on a client's account, posted to
// the client and accounts ledgers each time it is saved.
class ClientTransactionForm : public RecordForm {
    Q_OBJECT
  public:
    // record names the transaction to change or show; ignored in add mode.
    ClientTransactionForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent = nullptr);

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;
    void showTransaction(const ClientTransaction& t);
    QString clientCheck();
    QString accountCheck();
    QString amountCheck(const char* name, const char* other);
    ClientTransaction fromFields() const;

    Database& db_;
    QLabel* clientName_ = nullptr;
    QLabel* accountName_ = nullptr;
    qint64 client_ = -1;
    qint64 account_ = -1;
};
