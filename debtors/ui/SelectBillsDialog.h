#pragma once

#include "debtors/BillApplication.h"

#include <QDialog>
#include <optional>

struct AppContext;
class ApplicationRowsModel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;

// "Select Bills For Application": spreads a receipt's or credit note's control
// amount over the debtor's outstanding bills and, on Save, turns what was
// applied into the document's working lines. Writes no table.
class SelectBillsDialog : public QDialog {
    Q_OBJECT
  public:
    // `document` carries the debtor, the control amount, the document's own
    // record and its working lines, which Save changes.
    SelectBillsDialog(AppContext& ctx, DebtorDocument& document, QWidget* parent = nullptr);

    const BillApplication& application() const { return application_; }

    void toggleRow(int row, bool ticked);
    void reset();
    void autoApply();
    void startChange();
    void finishChange();
    void save();

  private:
    QWidget* buttons();
    void refresh(int current);
    int currentRow() const;

    AppContext& ctx_;
    DebtorDocument& document_;
    BillApplication application_;
    ApplicationRowsModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* unapplied_ = nullptr;
    QLineEdit* changeBox_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::optional<int> changing_;
};
