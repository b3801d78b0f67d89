/*
 * Edits one bill number, amount and account in the caller's vector of settlement lines, which must
 * outlive the form. Checks are attached before the line is opened, and store appends or overwrites
 * depending on the mode. The amount and account handling comes from LineForm.
 */
#include "debtors/ui/SettlementLineForm.h"

#include "debtors/DocumentRules.h"

namespace {

const FieldDef kFields[] = {
    {.name = "bill", .label = "&Bill Number:", .width = 15},
    {.name = "amount", .label = "A&mount Paid:", .kind = FieldKind::Money},
    LineForm::kAccountField,
};

}  // namespace

SettlementLineForm::SettlementLineForm(AppContext& ctx, DocumentKind kind, EditMode mode,
                                       std::vector<SettlementLine>& lines, std::size_t line,
                                       QWidget* parent)
    : LineForm(ctx, mode, lineNoun(kind), kFields, parent), lines_(lines) {
    // With true, entering the account field clears its mark; the call also creates the label
    // showLine needs.
    wireAccount(true);
    setCheck("bill",
             [this] { return text("bill").trimmed().isEmpty() ? message::kBlank : QString(); });
    setCheck("amount", [this] { return lineAmountCheck("amount"); });
    start(recordAt(line));
    std::vector<qint64> records;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        records.push_back(recordAt(i));
    setNavigation(std::move(records));
}

void SettlementLineForm::showLine(const SettlementLine& line) {
    setText("bill", line.ref);
    setMoney("amount", line.amount);
    showAccount(line.acrecno);
    checkField("account");
}

void SettlementLineForm::clearForNew() {
    showLine(newSettlementLine());
}

void SettlementLineForm::showRecord(qint64 record) {
    if (indexOf(record) < lines_.size())
        showLine(lines_[indexOf(record)]);
}

qint64 SettlementLineForm::store() {
    SettlementLine line{.ref = text("bill"),
                        .amount = typedMoney("amount", lineAmount(std::nullopt)),
                        .acrecno = typedAccount()};
    if (mode() == EditMode::Add) {
        lines_.push_back(line);
        return recordAt(lines_.size() - 1);
    }
    // Overwrites in place, so the line keeps its record number.
    lines_.at(indexOf(current())) = line;
    return current();
}
