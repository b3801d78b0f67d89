#pragma once

#include "debtors/DebtorDocument.h"
#include "debtors/ui/LineForm.h"

// Adds, changes or displays an interest charge line: the interest charged on an
// overdue amount for the days between two dates.
class InterestLineForm : public LineForm {
    Q_OBJECT
  public:
    // `line` is the position of the line to change or display (from 0); it is
    // ignored in add mode.
    InterestLineForm(AppContext& ctx, EditMode mode, std::vector<InterestLine>& lines,
                     std::size_t line, QWidget* parent = nullptr);

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;
    void showLine(const InterestLine& line);
    QString dateCheck(bool leftFrom);

    std::vector<InterestLine>& lines_;
};
