#pragma once

#include "debtors/BillApplication.h"
#include "ui/GridListDialog.h"

#include <optional>

class ApplicationRowsModel;
class QLabel;
class QLineEdit;
class QProgressBar;

// "Select Bills For Application": spreads a receipt's or credit note's control
// amount over the debtor's outstanding bills and, on Save, turns what was
// applied into the document's working lines. Writes no table.
class SelectBillsDialog : public GridListDialog {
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
    void addFigures();
    void addStatusLine();
    void addButtons();
    void refresh(int current);

    DebtorDocument& document_;
    BillApplication application_;
    ApplicationRowsModel* model_ = nullptr;
    QLabel* unapplied_ = nullptr;
    QLineEdit* changeBox_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::optional<int> changing_;
};
