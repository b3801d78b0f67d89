#pragma once

#include "debtors/DebtorDocument.h"
#include "debtors/ui/LineForm.h"

// Adds, changes or displays a bill or debit note line of the working lines.
class ChargeLineForm : public LineForm {
    Q_OBJECT
  public:
    // `line` is the position of the line to change or display (from 0); it is
    // ignored in add mode.
    ChargeLineForm(AppContext& ctx, DocumentKind kind, EditMode mode,
                   std::vector<ChargeLine>& lines, std::size_t line, QWidget* parent = nullptr);

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;
    void showLine(const ChargeLine& line);
    QString itemCheck();
    void runCodeChecks();

    DocumentKind kind_;
    std::vector<ChargeLine>& lines_;
    QLabel* itemName_ = nullptr;
    // The code whose name last went into the description, so leaving the code
    // again (or Save re-running the checks) keeps what the operator typed since.
    QString filledFor_{};
};
