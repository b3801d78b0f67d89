#pragma once

#include <QDialog>
#include <functional>

struct AppContext;
class QAbstractItemModel;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

// A list window: a read-only grid of records with a column of buttons beside
// it. Double-click and Enter in the grid run the change action, Delete the
// delete action, Escape closes; typing searches the current column. Every
// action runs guarded, so no error escapes into the event loop.
class GridListDialog : public QDialog {
    Q_OBJECT
  public:
    GridListDialog(AppContext& ctx, const QString& caption, QWidget* parent = nullptr);

    AppContext& context() const { return ctx_; }
    QTableView* grid() const { return grid_; }
    // The grid's current row, or -1.
    int currentRow() const;
    void setCurrentRow(int row);

  protected:
    void setModel(QAbstractItemModel* model);
    // Adds a button to the column, below the ones added before.
    QPushButton* addButton(const QString& caption, const char* name, std::function<void()> action);
    // The Close button, last in the column.
    void addCloseButton();
    void setChangeAction(std::function<void()> action) { change_ = std::move(action); }
    void setDeleteAction(std::function<void()> action) { remove_ = std::move(action); }
    // Widgets above the grid, such as a date the whole list shares.
    QVBoxLayout* headerArea() const { return header_; }
    // A line below the grid, for totals.
    QLabel* footer() const { return footer_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    AppContext& ctx_;
    QTableView* grid_ = nullptr;
    QVBoxLayout* header_ = nullptr;
    QVBoxLayout* buttons_ = nullptr;
    QLabel* footer_ = nullptr;
    std::function<void()> change_;
    std::function<void()> remove_;
};
