#pragma once

#include "data/TableServices.h"
#include "masters/ClientEditor.h"
#include "ui/RecordForm.h"

class QLabel;
class QTabWidget;

// One client on two pages: its details, and the interest settings and stop
// flags its debtors start from. Saving after a stop flag was clicked offers
// to give every debtor of the client the new value.
class ClientForm : public RecordForm {
    Q_OBJECT
  public:
    ClientForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    QString interestCaption() const;

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;
    void wireFields();
    void addInterestBoxes();
    void addNextTab();
    void pageChanged(int page);
    void showRow();
    void showField(const RowField<ClientRow>& def);
    QString enter(const char* column);

    TableUse clients_;
    TableUse debtors_;
    ClientEditor editor_;
    QTabWidget* pages_ = nullptr;
    QLabel* interestCaption_ = nullptr;
};
