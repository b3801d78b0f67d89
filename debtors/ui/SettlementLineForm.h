#pragma once

#include "debtors/DebtorDocument.h"
#include "debtors/ui/LineForm.h"

// Adds, changes or displays a receipt or credit note line: the bill it settles
// and the amount paid on it.
class SettlementLineForm : public LineForm {
    Q_OBJECT
  public:
    // `line` is the position of the line to change or display (from 0); it is
    // ignored in add mode.
    SettlementLineForm(AppContext& ctx, DocumentKind kind, EditMode mode,
                       std::vector<SettlementLine>& lines, std::size_t line,
                       QWidget* parent = nullptr);

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;
    void showLine(const SettlementLine& line);

    std::vector<SettlementLine>& lines_;
};
