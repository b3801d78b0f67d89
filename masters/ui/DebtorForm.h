#pragma once

#include "data/TableServices.h"
#include "masters/DebtorEditor.h"
#include "ui/RecordForm.h"

class DebtorItemsPanel;
class QLabel;
class QTabWidget;

// The Debtor's Data form: a debtor's details on five pages, with its standing
// bill items and billing months. Bill items entered while a debtor is added
// hang on the workstation's provisional number until the debtor is saved.
class DebtorForm : public RecordForm {
    Q_OBJECT
  public:
    // record names the debtor to change or display and is ignored in add mode.
    DebtorForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent = nullptr);
    ~DebtorForm() override;

    DebtorItemsPanel& items() const { return *items_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void arrangePages();
    void wireChecks();
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;
    void cancelPending() override;

    void showRow(const DebtorRow& row);
    void showColumn(const DebtorRow& row, const QString& column);
    QString fieldValue(const QString& column) const;
    DebtorRow rowFromFields();
    QString checkColumn(const QString& column);
    QString checkClient();
    void showClient(bool copyDefaults);
    void pageChanged(int page);
    QWidget* pageFocus(int page) const;
    void showMailingDefault();

    TableUse debtors_;
    TableUse itemTable_;
    DebtorEditor editor_;
    DebtorItemsPanel* items_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLabel* clientName_ = nullptr;
    QLabel* debtorName_ = nullptr;
    QPushButton* nextTab_ = nullptr;
    int page_ = 0;
    bool restoringPage_ = false;
    // Set while the client code is being left in add mode: only then do the
    // client's defaults replace what the fields show.
    bool copyClientDefaults_ = false;
    bool opened_ = false;
};
