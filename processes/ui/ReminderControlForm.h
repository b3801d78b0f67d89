#pragma once

#include "data/TableServices.h"
#include "ui/FieldForm.h"

struct CellCheck;
class QTableView;
class ReminderModel;

// Sets, debtor by debtor, the letter type, the date the first letter went out
// and whether circulars are sent; every accepted cell goes to the debtor at once.
class ReminderControlForm : public FieldForm {
    Q_OBJECT
  public:
    explicit ReminderControlForm(AppContext& ctx, QWidget* parent = nullptr);

    QTableView* grid() const;
    ReminderModel* model() const { return model_; }

    void resetLetterTypes();
    void resetCirculars();

  protected:
    // Every cell is written as it is accepted; there is nothing left to save.
    void save() override {}

  private:
    void reload();
    void tell(const CellCheck& check);

    TableUse debtors_;
    ReminderModel* model_ = nullptr;
};
