#pragma once

#include "processes/ui/RunForm.h"

#include <QStringList>

class QPlainTextEdit;

// Rebuilds the three ledgers from the documents and verifies them, writing
// each step and its result into the status box. Its check boxes stand in for
// the YES confirmation; the form stays open for another run.
class LedgerCheckForm : public RunForm {
    Q_OBJECT
  public:
    explicit LedgerCheckForm(AppContext& ctx, QWidget* parent = nullptr);

    QPlainTextEdit* statusBox() const { return box_; }

  private:
    void save() override;
    void showStatus(const QString& text) override;
    void lineDone(const QString& line);
    void showLines();

    QPlainTextEdit* box_ = nullptr;
    QStringList lines_;
    // The last line shows a step still at work, to be replaced by its result.
    bool stepShown_ = false;
};
