#pragma once

#include <QWidget>
#include <functional>

struct AppContext;
class QAbstractItemModel;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

// A list with its buttons as one panel: a read-only grid of records and a
// column of buttons beside it. Insert runs the add action, Enter and a
// double-click the change action, Delete the delete action. Every action runs
// guarded, so no error escapes into the event loop.
class ListPanel : public QWidget {
    Q_OBJECT
  public:
    ListPanel(AppContext& ctx, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    void setModel(QAbstractItemModel* model);
    // The grid's current row, or -1.
    int currentRow() const;
    void setCurrentRow(int row);

    QPushButton* addButton(const QString& caption, const char* name, std::function<void()> action);
    void setAddAction(std::function<void()> action) {
        add_ = std::move(action);
        updateKeys();
    }
    void setChangeAction(std::function<void()> action) {
        change_ = std::move(action);
        updateKeys();
    }
    void setDeleteAction(std::function<void()> action) {
        remove_ = std::move(action);
        updateKeys();
    }
    // A line under the grid naming the keys.
    void setHint(const QString& text);

  private:
    void updateKeys();
    void runAction(const std::function<void()>& action);

    AppContext& ctx_;
    QTableView* grid_ = nullptr;
    QVBoxLayout* buttons_ = nullptr;
    QLabel* hint_ = nullptr;
    std::function<void()> add_;
    std::function<void()> change_;
    std::function<void()> remove_;
};
