/*
 * Lets the operator pick the program date, at startup or later, with only the captions differing
 * between the two. The new date is checked lightly at each keystroke and fully when the field is
 * left, both through newDateProblem. Saving puts the date into the session state, which other
 * forms read for their defaults.
 */
#include "processes/ui/ProgramDateDialog.h"

#include "data/DateUtil.h"
#include "data/Session.h"
#include "ui/AppContext.h"
#include "ui/DateField.h"
#include "ui/FieldMarker.h"

#include <QPushButton>

namespace {

const FieldDef kFields[] = {
    {.name = "current",
     .label = "Current",
     .kind = FieldKind::Shown,
     .width = 10,
     .group = "Dates"},
    {.name = "newDate", .label = "&New:", .kind = FieldKind::Date, .group = "Dates"},
};

}  // namespace

ProgramDateDialog::ProgramDateDialog(AppContext& ctx, bool atStartup, QWidget* parent)
    : FieldForm(ctx, kFields, {}, parent) {
    setWindowTitle(atStartup ? QStringLiteral("Select Program Date")
                             : QStringLiteral("Change Program Date"));
    confirmButton()->setText(atStartup ? QStringLiteral("&Select") : QStringLiteral("&Change"));
    confirmButton()->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    confirmButton()->setDefault(true);
    const QDate today = ctx.session.state().programDate;
    setText("current", displayDate(today));
    setDate("newDate", today);
    // Connected after the starting date is set, so filling the field does not trigger the check.
    connect(newDateField(), &QLineEdit::textChanged, this,
            [this] { marker().set(newDateField(), newDateProblem(false)); });
    setCheck("newDate", [this] { return newDateProblem(true); });
    moveFocus(newDateField());
}

DateField* ProgramDateDialog::newDateField() const {
    return widgetAs<DateField>("newDate");
}

// A date half typed is only judged once the operator leaves it.
QString ProgramDateDialog::newDateProblem(bool leaving) const {
    const DateField* field = newDateField();
    // Blank is reported in both cases, even while typing.
    if (field->isBlank())
        return QStringLiteral("Date cannot be blank");
    if (leaving && !field->date().isValid())
        return QStringLiteral("Date is not valid");
    return {};
}

void ProgramDateDialog::save() {
    // The session must hold the new date before the callback runs, so that a refresh reading it
    // finds the new value. The callback is optional.
    context().session.state().programDate = date("newDate");
    if (context().refreshProgramDate)
        context().refreshProgramDate();
    accept();
}
