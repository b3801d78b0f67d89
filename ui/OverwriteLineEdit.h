#pragma once

#include <QLineEdit>

// A text field that types over the character at the cursor unless Insert has
// been toggled on, as the office's older forms did.
class OverwriteLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit OverwriteLineEdit(QWidget* parent = nullptr);

    void setUpperCase(bool on) { upperCase_ = on; }
    // In add mode entering the field selects its text, so typing replaces it.
    void setSelectAllOnEntry(bool on) { selectAllOnEntry_ = on; }

    // The keyboard's Insert state, shared by every field of the program.
    static bool insertMode();
    static void setInsertMode(bool on);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void upperCaseWhatChanged(const QString& edited);

    QString before_;
    bool upperCase_ = false;
    bool selectAllOnEntry_ = false;
};
