#pragma once

#include <QElapsedTimer>
#include <QTableView>
#include <functional>

// The code browser's grid: typing moves to the first row that starts with
// what was typed, Enter asks for a change and the Delete key for a deletion.
class BrowserGrid : public QTableView {
    Q_OBJECT
  public:
    explicit BrowserGrid(QWidget* parent = nullptr);

    // The row the typed text leads to, -1 when none.
    void setSearch(std::function<int(const QString& typed)> find);
    QString typedText() const { return typed_; }
    int currentRow() const;
    void moveToRow(int row);

    void keyboardSearch(const QString& search) override;

  signals:
    void changeRequested();
    void deleteRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::function<int(const QString&)> find_;
    QString typed_;
    QElapsedTimer sinceLastKey_;
};
