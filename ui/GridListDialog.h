#pragma once

#include <QDialog>
#include <functional>

struct AppContext;
class QAbstractItemModel;
class QBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

// A list window: a read-only grid of records with its buttons in a column
// beside it or in a row below it. Double-click and Enter in the grid run the
// change action, Delete the delete action, Escape closes; typing searches the
// current column. Every action runs guarded, so no error escapes into the
// event loop.
class GridListDialog : public QDialog {
    Q_OBJECT
  public:
    enum class Buttons { Beside, Below };

    GridListDialog(AppContext& ctx, const QString& caption, QWidget* parent = nullptr,
                   Buttons place = Buttons::Beside);

    AppContext& context() const { return ctx_; }
    QTableView* grid() const { return grid_; }
    // The grid's current row as a row of the model, or -1.
    int currentRow() const;
    void setCurrentRow(int row);

  protected:
    void setModel(QAbstractItemModel* model);
    // The model sorted by the column whose caption the operator clicks.
    void setSortedModel(QAbstractItemModel* model, int column = 0);
    // Adds a button after the ones added before.
    QPushButton* addButton(const QString& caption, const char* name, std::function<void()> action);
    // Space that pushes the buttons added after it to the far end.
    void addButtonSpace();
    // The Close button, last, at the far end.
    void addCloseButton();
    void setChangeAction(std::function<void()> action) { change_ = std::move(action); }
    void setDeleteAction(std::function<void()> action) { remove_ = std::move(action); }
    // Widgets above the grid, such as a date the whole list shares.
    QVBoxLayout* headerArea() const { return header_; }
    // A line below the grid, for totals.
    QLabel* footer() const { return footer_; }
    // Widgets below the grid and its footer line, above buttons placed below.
    QVBoxLayout* footerArea() const { return footerArea_; }

  private:
    void runAction(const std::function<void()>& action);

    AppContext& ctx_;
    QTableView* grid_ = nullptr;
    QVBoxLayout* header_ = nullptr;
    QVBoxLayout* footerArea_ = nullptr;
    QBoxLayout* buttons_ = nullptr;
    QLabel* footer_ = nullptr;
    std::function<void()> change_;
    std::function<void()> remove_;
};
