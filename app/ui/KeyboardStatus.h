#pragma once

#include <QLabel>

// The keyboard states of the status bar. Caps and Num Lock are read from what
// the keys type, since the platform offers no portable query for them.
class KeyboardStatus : public QLabel {
    Q_OBJECT
  public:
    explicit KeyboardStatus(QWidget* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();

    bool caps_ = false;
    bool num_ = false;
};
