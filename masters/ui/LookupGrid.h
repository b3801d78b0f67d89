#pragma once

#include <QElapsedTimer>
#include <QTableView>

class LookupModel;

// The pick list's grid: typing moves to the first row whose value in the
// sorted column starts with what was typed, and Enter chooses the current row.
class LookupGrid : public QTableView {
    Q_OBJECT
  public:
    explicit LookupGrid(QWidget* parent = nullptr);

    void setLookupModel(LookupModel* model);
    QString typedText() const { return typed_; }

    void keyboardSearch(const QString& search) override;

  signals:
    void chosen();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    LookupModel* lookupModel_ = nullptr;
    QString typed_;
    QElapsedTimer sinceLastKey_;
};
