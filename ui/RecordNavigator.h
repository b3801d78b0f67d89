#pragma once

#include <QWidget>

class QToolButton;

// First, prior, next and last buttons of a form in display mode.
class RecordNavigator : public QWidget {
    Q_OBJECT
  public:
    explicit RecordNavigator(QWidget* parent = nullptr);
    // Greys out the buttons that cannot move from the given position.
    void setPosition(int row, int count);

  signals:
    void first();
    void prior();
    void next();
    void last();

  private:
    QToolButton* first_;
    QToolButton* prior_;
    QToolButton* next_;
    QToolButton* last_;
};
