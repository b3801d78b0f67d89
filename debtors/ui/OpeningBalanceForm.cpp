/*
 * Edits one row of an OpeningBalanceList, with the fields chosen by the list's kind. The operator
 * types a code, but the row is tied to its client or debtor by recno_, which showRow and codeCheck
 * keep in step with the code field. store combines recno_ and the name label with the typed fields
 * and adds or replaces the row. Later writing to the ledgers is left to the list's owner.
 */
#include "debtors/ui/OpeningBalanceForm.h"

#include "data/Session.h"
#include "masters/LookupKinds.h"
#include "masters/MasterMessages.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <array>

namespace {

// Both kinds share the same four fields and differ only in code width and lookup list, so the
// checks can use the same field names for either.
constexpr std::array<FieldDef, 4> openingFields(int codeWidth, int lookup) {
    return {{{.name = "code",
              .label = "C&ode (F2):",
              .width = codeWidth,
              .upperCase = true,
              .lookup = lookup},
             {.name = "ref", .label = "&Reference:", .width = 15},
             {.name = "date", .label = "&Date:", .kind = FieldKind::Date},
             {.name = "amt", .label = "A&mount:", .kind = FieldKind::Money}}};
}

// fieldsOf returns spans over these two arrays, so they need static storage; a span over a local
// array would dangle.
constexpr auto kClientFields = openingFields(15, static_cast<int>(LookupList::Clients));
constexpr auto kDebtorFields = openingFields(10, static_cast<int>(LookupList::Debtors));

std::span<const FieldDef> fieldsOf(OpeningKind kind) {
    return kind == OpeningKind::Client ? std::span<const FieldDef>(kClientFields)
                                       : std::span<const FieldDef>(kDebtorFields);
}

QString nounOf(OpeningKind kind) {
    return kind == OpeningKind::Client ? QStringLiteral("Client Opening Balances")
                                       : QStringLiteral("Debtor Opening Balances");
}

}  // namespace

OpeningBalanceForm::OpeningBalanceForm(AppContext& ctx, EditMode mode, OpeningBalanceList& list,
                                       int row, QWidget* parent)
    : RecordForm(ctx, mode, nounOf(list.kind()), fieldsOf(list.kind()), {}, parent), list_(list) {
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("name"));
    // Row 1 places the name under the code, which is the first field in the list.
    pageLayout(0)->insertRow(1, QStringLiteral("N&ame:"), name_);
    setCheck("code", [this] { return codeCheck(); });
    setCheck("ref", [this] { return openingRefProblem(text("ref")); });
    setCheck("date", [this] { return openingDateProblem(date("date")); });
    setCheck("amt", [this] { return amountCheck(); });
    std::vector<qint64> records;
    for (std::size_t i = 0; i < list.rows().size(); ++i)
        records.push_back(static_cast<qint64>(i) + 1);
    // Turns the list position into a record: row 0 is record 1.
    start(row + 1);
    setNavigation(std::move(records));
}

// The amount starts afresh each time the operator comes back to it.
bool OpeningBalanceForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget("amt") && event->type() == QEvent::FocusIn)
        marker().clear(widget("amt"));
    return RecordForm::eventFilter(watched, event);
}

QString OpeningBalanceForm::codeCheck() {
    const OpeningCodeCheck check =
        checkOpeningCode(context().session.db(), list_.kind(), text("code"));
    // Taken over even when the check reports a problem, so recno_ does not keep the record of an
    // earlier code. store uses recno_ without another lookup, so it relies on this check having
    // run after the code was edited.
    recno_ = check.record;
    name_->setText(check.name);
    return check.problem;
}

QString OpeningBalanceForm::amountCheck() {
    const std::optional<Money> amount = typedOpeningAmount(text("amt"));
    // Text that is no number is reported and left as typed, so the operator can correct it. A
    // number is first rewritten in the field's format and then judged.
    if (!amount)
        return master_msg::kNotNumber;
    setMoney("amt", *amount);
    return openingAmountProblem(*amount);
}

void OpeningBalanceForm::showRow(const OpeningRow& row) {
    // Set along with the code, so saving a row whose code was not touched keeps its record.
    recno_ = row.recno;
    setText("code", row.code);
    name_->setText(row.name);
    setText("ref", row.ref);
    setDate("date", row.date);
    setMoney("amt", row.amount);
}

void OpeningBalanceForm::clearForNew() {
    OpeningRow fresh = newOpeningRow(context().session.state().programDate);
    showRow(fresh);
}

void OpeningBalanceForm::showRecord(qint64 record) {
    const auto index = static_cast<std::size_t>(record - 1);
    // Record 0 would wrap to a huge index; the test for a positive record says so plainly, and the
    // size test covers positions past the end.
    if (record > 0 && index < list_.rows().size())
        showRow(list_.rows()[index]);
}

qint64 OpeningBalanceForm::store() {
    const OpeningRow row{.recno = recno_,
                         .code = text("code"),
                         .name = name_->text(),
                         .ref = text("ref"),
                         .date = date("date"),
                         .amount = typedOpeningAmount(text("amt")).value_or(Money())};
    if (mode() == EditMode::Add) {
        list_.add(row);
        // The list's new length is the new row's record, which holds as long as add appends: a
        // fourth row is record 4.
        return static_cast<qint64>(list_.rows().size());
    }
    list_.replace(static_cast<std::size_t>(current() - 1), row);
    return current();
}
