/*
 * Edits one charge line directly in the caller's vector, with a line's position standing in for a
 * record number. recordAt turns a position into the number the base form navigates by, and indexOf
 * turns it back. Item and account checks run each time a line is shown, and store writes the
 * fields back by appending or overwriting.
 */
#include "debtors/ui/ChargeLineForm.h"

#include "data/Lookup.h"
#include "debtors/DocumentRules.h"
#include "masters/LookupKinds.h"

#include <QLabel>

namespace {

const FieldDef kFields[] = {
    {.name = "item",
     .label = "&Bill Item (F2):",
     .width = 10,
     .upperCase = true,
     .lookup = static_cast<int>(LookupList::BillItems)},
    {.name = "desc", .label = "D&escription:", .width = 40},
    {.name = "amount", .label = "A&mount:", .kind = FieldKind::Money},
    LineForm::kAccountField,
};

}  // namespace

// The lines are held by reference, so the vector must outlive the form.
ChargeLineForm::ChargeLineForm(AppContext& ctx, DocumentKind kind, EditMode mode,
                               std::vector<ChargeLine>& lines, std::size_t line, QWidget* parent)
    : LineForm(ctx, mode, lineNoun(kind), kFields, parent), kind_(kind), lines_(lines) {
    itemName_ = addNameRow("item", "itemName");
    wireAccount(true);
    setCheck("item", [this] { return itemCheck(); });
    setCheck("desc",
             [this] { return text("desc").trimmed().isEmpty() ? message::kBlank : QString(); });
    setCheck("amount", [this] { return lineAmountCheck("amount"); });
    // Comes after the checks and the name label are set up, because showing the first line already
    // uses both.
    start(recordAt(line));
    std::vector<qint64> records;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        records.push_back(recordAt(i));
    setNavigation(std::move(records));
}

QString ChargeLineForm::itemCheck() {
    const CodeCheck check = checkBillItemCode(db(), text("item"));
    itemName_->setText(check.name);
    // The description is filled once per code: with filledFor_ at "A1", checking "A1" again leaves
    // the text alone, while "B2" replaces it with the new item's name.
    if (check.ok() && itemNameFillsDescription(kind_, mode() == EditMode::Add) &&
        text("item") != filledFor_) {
        setText("desc", check.name);
        filledFor_ = text("item");
    }
    return check.problem;
}

void ChargeLineForm::runCodeChecks() {
    checkField("item");
    checkField("account");
}

void ChargeLineForm::showLine(const ChargeLine& line) {
    setText("item", lookupText(db(), QStringLiteral("billitem"), QStringLiteral("record"),
                               line.bitemrecno, QStringLiteral("code")));
    itemName_->setText(line.bitemName);
    setText("desc", line.desc);
    setMoney("amount", line.amount);
    showAccount(line.acrecno);
    // Marks the loaded code as already filled, so the code checks run after showLine do not
    // overwrite the line's own description.
    filledFor_ = text("item");
}

void ChargeLineForm::clearForNew() {
    showLine(newChargeLine());
    runCodeChecks();
}

void ChargeLineForm::showRecord(qint64 record) {
    if (indexOf(record) >= lines_.size())
        return;
    showLine(lines_[indexOf(record)]);
    runCodeChecks();
}

qint64 ChargeLineForm::store() {
    const CodeCheck item = checkBillItemCode(db(), text("item"));
    // The name comes from the label, which showLine or the last item check has set, while the
    // record is looked up afresh.
    ChargeLine line{.bitemrecno = item.record,
                    .bitemName = itemName_->text(),
                    .desc = text("desc"),
                    .amount = typedMoney("amount", lineAmount(std::nullopt)),
                    .acrecno = typedAccount()};
    if (mode() == EditMode::Add) {
        lines_.push_back(line);
        return recordAt(lines_.size() - 1);
    }
    lines_.at(indexOf(current())) = line;
    return current();
}
