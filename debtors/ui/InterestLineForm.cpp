/*
 * Edits one entry of a document's interest lines in the caller's vector, not in a table. The
 * constructor attaches a check to each field, opens the requested line and passes on the record
 * numbers to step through. clearForNew and showRecord both fill the fields through showLine, and
 * store reads them back into the vector. The form keeps a reference to that vector, so the vector
 * must outlive it.
 */
#include "debtors/ui/InterestLineForm.h"

#include "data/NumberText.h"
#include "debtors/DocumentRules.h"
#include "ui/FieldMarker.h"

namespace {

const FieldDef kFields[] = {
    {.name = "desc", .label = "&Description:", .width = 40},
    {.name = "amount", .label = "&Interest Charged:", .kind = FieldKind::Money},
    LineForm::kAccountField,
    {.name = "outstanding", .label = "&O/S Amount:", .kind = FieldKind::Money},
    {.name = "from", .label = "Int. Date &From:", .kind = FieldKind::Date},
    {.name = "to", .label = "Int. Date To:", .kind = FieldKind::Date},
    {.name = "terms", .label = "&Terms (days):", .width = 6},
    {.name = "rate", .label = "Int. &Rate:", .kind = FieldKind::Money},
};

}  // namespace

InterestLineForm::InterestLineForm(AppContext& ctx, EditMode mode, std::vector<InterestLine>& lines,
                                   std::size_t line, QWidget* parent)
    : LineForm(ctx, mode, QStringLiteral("Interest Charges"), kFields, parent), lines_(lines) {
    // Creates the name label that showAccount writes to, so it must come before a line is shown.
    wireAccount(false);
    setCheck("desc",
             [this] { return text("desc").trimmed().isEmpty() ? message::kBlank : QString(); });
    setCheck("amount", [this] { return lineAmountCheck("amount"); });
    setCheck("outstanding", [this] { return notNegativeCheck("outstanding"); });
    setCheck("from", [this] { return dateCheck(true); });
    setCheck("to", [this] { return dateCheck(false); });
    // The parsed number is written back before it is judged, so the operator sees the value that
    // store will read from the field.
    setCheck("terms", [this] {
        const int terms = textToInteger(text("terms"));
        setText("terms", QString::number(terms));
        return notNegativeProblem(terms);
    });
    setCheck("rate", [this] { return notNegativeCheck("rate"); });
    start(recordAt(line));
    std::vector<qint64> records;
    // With three lines the records are 1, 2 and 3, which indexOf turns back into 0, 1 and 2.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        records.push_back(recordAt(i));
    setNavigation(std::move(records));
}

// A blank date is blamed on its own; otherwise only the date left can be wrong,
// so the other one loses an older mark.
QString InterestLineForm::dateCheck(bool leftFrom) {
    const QDate from = date("from");
    const QDate to = date("to");
    const InterestDateMarks marks = checkInterestDates(from, to, leftFrom);
    if ((leftFrom ? from : to).isValid())
        marker().clear(widget(leftFrom ? "to" : "from"));
    return leftFrom ? marks.from : marks.to;
}

void InterestLineForm::showLine(const InterestLine& line) {
    setText("desc", line.desc);
    setMoney("amount", line.amount);
    showAccount(line.acrecno);
    setMoney("outstanding", line.outstanding);
    setDate("from", line.from);
    setDate("to", line.to);
    setText("terms", QString::number(line.terms));
    setMoney("rate", line.rate);
    checkField("account");
}

void InterestLineForm::clearForNew() {
    showLine(newInterestLine(programDate()));
}

void InterestLineForm::showRecord(qint64 record) {
    // Record 0 wraps to a huge index in indexOf, so this one comparison rejects it as well as a
    // position past the end.
    if (indexOf(record) < lines_.size())
        showLine(lines_[indexOf(record)]);
}

qint64 InterestLineForm::store() {
    // The blank defaults match those of the checks: lineAmount's default for the amount, zero for
    // the outstanding amount and the rate.
    InterestLine line{.desc = text("desc"),
                      .amount = typedMoney("amount", lineAmount(std::nullopt)),
                      .acrecno = typedAccount(),
                      .outstanding = typedMoney("outstanding", Money()),
                      .from = date("from"),
                      .to = date("to"),
                      .terms = textToInteger(text("terms")),
                      .rate = typedMoney("rate", Money())};
    if (mode() == EditMode::Add) {
        // Adding to two lines puts the new one at index 2 and returns record 3.
        lines_.push_back(line);
        return recordAt(lines_.size() - 1);
    }
    // at() throws on a position outside the vector instead of writing past its end.
    lines_.at(indexOf(current())) = line;
    return current();
}
