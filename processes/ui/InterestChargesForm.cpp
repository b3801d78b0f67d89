/*
 * Gathers client and debtor ranges and a due-date window, then starts the interest run once
 * confirmed. The window's two dates depend on each other: leaving either one fills in blanks,
 * checks the date just typed and then checks the pair. The same blank-filling read is used when
 * saving, so the run gets the dates the fields show. Both defaults come from the session's program
 * date, and the form stays open after a run.
 */
#include "processes/ui/InterestChargesForm.h"

#include "data/DateUtil.h"
#include "data/Session.h"
#include "processes/InterestRun.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"
#include "ui/LookupList.h"
#include "ui/MessageService.h"

namespace {

constexpr int kClients = lookupNumber(LookupList::Clients);
constexpr int kDebtors = lookupNumber(LookupList::Debtors);

const FieldDef kFields[] = {
    {.name = "clientFrom",
     .label = "S&tarting:",
     .width = 15,
     .upperCase = true,
     .lookup = kClients},
    {.name = "clientTo", .label = "&Ending:", .width = 15, .upperCase = true, .lookup = kClients},
    {.name = "debtorFrom",
     .label = "St&arting:",
     .width = 10,
     .upperCase = true,
     .lookup = kDebtors},
    {.name = "debtorTo", .label = "En&ding:", .width = 10, .upperCase = true, .lookup = kDebtors},
    {.name = "windowStart", .label = "Startin&g:", .kind = FieldKind::Date},
    {.name = "windowEnd", .label = "E&nding:", .kind = FieldKind::Date},
    {.name = "clearFirst",
     .label = "&Clear All Unassigned D/Notes First",
     .kind = FieldKind::Check},
    {.name = "confirm", .label = "Type &YES To Confirm:", .width = 3, .upperCase = true},
};

// Ties the window's two ends to their field names, which must match the entries in kFields.
const char* nameOf(WindowField field) {
    return field == WindowField::Start ? "windowStart" : "windowEnd";
}

}  // namespace

InterestChargesForm::InterestChargesForm(AppContext& ctx, QWidget* parent)
    : RunForm(ctx, kFields, parent) {
    setWindowTitle(QStringLiteral("Compute Interest Charges"));
    setNote({QStringLiteral("This module extracts debtors' data for interest charging based on the "
                            "criteria below and"),
             QStringLiteral("saves them into the debit note transaction files. You can then "
                            "review, change or delete"),
             QStringLiteral("them. When you are satisfied with the data, assign them debit note "
                            "numbers so that they"),
             QStringLiteral("will be posted to their respective ledgers.")});
    addHeading("clientFrom", QStringLiteral("Clients (Press F2 To Select)"));
    addHeading("debtorFrom", QStringLiteral("Debtors (Press F2 To Select)"));
    addHeading("windowStart", QStringLiteral("Compute Interest If Due Dates Fall Within"));
    setDate("windowStart", defaultDate(WindowField::Start));
    setDate("windowEnd", defaultDate(WindowField::End));
    setChecked("clearFirst", true);
    setCheck("windowStart", [this] { return windowCheck(WindowField::Start); });
    setCheck("windowEnd", [this] { return windowCheck(WindowField::End); });
    moveFocus(widget("clientFrom"));
}

// With a program date of 17 March the window defaults to 1 March up to 17 March.
QDate InterestChargesForm::defaultDate(WindowField field) const {
    const QDate today = context().session.state().programDate;
    return field == WindowField::Start ? firstOfMonth(today) : today;
}

// The window's date as typed; a blank one goes back to its default.
QDate InterestChargesForm::windowDate(WindowField field) {
    // The field itself is rewritten before it is read, so the operator sees the default that will
    // be used. Text that is not blank is left alone, even if it is no valid date.
    const char* name = nameOf(field);
    if (enteredDate(text(name)).blank)
        setDate(name, defaultDate(field));
    return date(name);
}

// Only the date being left is blamed, so the other one loses an older mark.
QString InterestChargesForm::windowCheck(WindowField leaving) {
    const WindowField other = leaving == WindowField::Start ? WindowField::End : WindowField::Start;
    marker().clear(widget(nameOf(other)));
    // Both dates are read before anything is judged, because reading fills in blanks. The text
    // fetched below is therefore the default if the field was left empty.
    const QDate start = windowDate(WindowField::Start);
    const QDate end = windowDate(WindowField::End);
    // The date's own problem is reported first; the two ends are compared only when the date just
    // left is sound by itself.
    if (const QString problem = enteredDateProblem(enteredDate(text(nameOf(leaving))));
        !problem.isEmpty()) {
        return problem;
    }
    return interestWindowProblem(start, end, leaving);
}

void InterestChargesForm::save() {
    if (!confirmed())
        return;
    InterestRunOptions options;
    // Spaces around the codes are removed here; an empty end of a range is passed on empty,
    // without a message from this form.
    options.clientFrom = text("clientFrom").trimmed();
    options.clientTo = text("clientTo").trimmed();
    options.debtorFrom = text("debtorFrom").trimmed();
    options.debtorTo = text("debtorTo").trimmed();
    options.windowStart = windowDate(WindowField::Start);
    options.windowEnd = windowDate(WindowField::End);
    options.clearUnassignedFirst = checked("clearFirst");
    // The program date is taken when the run starts, not when the form was opened, so a change
    // made in between counts.
    options.programDate = context().session.state().programDate;
    QString message;
    // The options are complete before the work begins, and the run's message is shown only if
    // runWork returns true.
    if (runWork([&] {
            message = InterestRun(context().session.db(), feedback()).run(options).message;
        })) {
        showStatus(QStringLiteral("Completed"));
        context().messages.information(message);
    }
    resetStatus();
}
