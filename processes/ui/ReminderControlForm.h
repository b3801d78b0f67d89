#pragma once

#include "data/TableServices.h"

#include <QDialog>

struct AppContext;
struct CellCheck;
class QTableView;
class ReminderModel;

// Sets, debtor by debtor, the letter type, the date the first letter went out
// and whether circulars are sent; every accepted cell goes to the debtor at once.
class ReminderControlForm : public QDialog {
    Q_OBJECT
  public:
    explicit ReminderControlForm(AppContext& ctx, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    ReminderModel* model() const { return model_; }

    void resetLetterTypes();
    void resetCirculars();

  private:
    void reload();
    void tell(const CellCheck& check);

    AppContext& ctx_;
    TableUse debtors_;
    ReminderModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
};
