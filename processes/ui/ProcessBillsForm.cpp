/*
 * Serves three commands with one form: the billing run, and the assignment of numbers to bills or
 * to debit notes. The mode given at construction picks the fields, the texts and, in runOnce, the
 * process to start. Only the billing run has a date and a clearing option; the assignments ask for
 * nothing but the confirmation. After a confirmed attempt the dialog closes, whether the run
 * succeeded or not.
 */
#include "processes/ui/ProcessBillsForm.h"

#include "data/DateUtil.h"
#include "data/Session.h"
#include "processes/BillingRun.h"
#include "processes/NumberAssignment.h"
#include "ui/AppContext.h"
#include "ui/MessageService.h"

namespace {

const FieldDef kConfirm = {
    .name = "confirm", .label = "Type &YES To Confirm:", .width = 3, .upperCase = true};

const FieldDef kBillingFields[] = {
    {.name = "billDate", .label = "Bill &Date:", .kind = FieldKind::Date},
    {.name = "clearFirst", .label = "&Clear All Unassigned Bills First", .kind = FieldKind::Check},
    kConfirm,
};

const FieldDef kAssignFields[] = {kConfirm};

// The span only refers to the arrays, which is sound because they live as long as the program.
std::span<const FieldDef> fieldsOf(ProcessBillsMode mode) {
    if (mode == ProcessBillsMode::BillingRun)
        return kBillingFields;
    return kAssignFields;
}

// Meant for the two assignment modes only: the billing run would come out as debit notes, so
// callers rule it out first.
DocumentKind kindOf(ProcessBillsMode mode) {
    return mode == ProcessBillsMode::AssignBills ? DocumentKind::Bill : DocumentKind::DebitNote;
}

QString assignNote(ProcessBillsMode mode) {
    const bool bills = mode == ProcessBillsMode::AssignBills;
    // Both texts go in with one arg call, which fills every %1 and %2 together. For debit notes %1
    // is "debit note" and %2 is "interest computation".
    return QStringLiteral(
               "This module assigns %1 numbers to unassigned %1 transactions that were created "
               "in the %2 processing module. Upon assignment, the %1 data will also be posted to "
               "the relevant ledgers. It is recommended that you BACKUP your data files before "
               "proceeding with the assignment process.")
        .arg(bills ? QStringLiteral("bill") : QStringLiteral("debit note"),
             bills ? QStringLiteral("bill") : QStringLiteral("interest computation"));
}

}  // namespace

ProcessBillsForm::ProcessBillsForm(AppContext& ctx, ProcessBillsMode mode, QWidget* parent)
    : RunForm(ctx, fieldsOf(mode), parent), mode_(mode) {
    // The fields below exist only in this mode, so naming them in the other branch would ask for
    // widgets the form was not built with.
    if (mode == ProcessBillsMode::BillingRun) {
        setWindowTitle(QStringLiteral("Process Bills"));
        setNote({QStringLiteral("This module extracts debtors' data for bill processing and saves "
                                "them into the bill"),
                 QStringLiteral("transaction files. You can then review, change or delete them. "
                                "When you are satisfied"),
                 QStringLiteral("with the bills, assign them bill numbers so that they will be "
                                "posted to their respective"),
                 QStringLiteral("ledgers.")});
        addHeading("billDate", QStringLiteral("Criteria"));
        setDate("billDate", ctx.session.state().programDate);
        setChecked("clearFirst", true);
        setCheck("billDate", [this] { return billDateProblem(); });
        moveFocus(widget("billDate"));
    } else {
        setWindowTitle(QStringLiteral("Assign %1 Numbers").arg(assignmentNoun(kindOf(mode))));
        setNote({assignNote(mode)});
        addBackupButton();
        moveFocus(confirmField());
    }
}

// A bill date left blank goes back to the program date.
QString ProcessBillsForm::billDateProblem() {
    const EnteredDate typed = enteredDate(text("billDate"));
    // A blank date is filled in and accepted; only typed text goes on to be judged.
    if (typed.blank) {
        setDate("billDate", context().session.state().programDate);
        return {};
    }
    return enteredDateProblem(typed);
}

// Called from inside runWork. The process object lives just for this call, and only its message is
// handed back.
QString ProcessBillsForm::runOnce() {
    Database& db = context().session.db();
    if (mode_ == ProcessBillsMode::BillingRun) {
        BillingRun run(db, feedback());
        return run.run(date("billDate"), checked("clearFirst")).message;
    }
    NumberAssignment run(db, feedback());
    return run.run(kindOf(mode_)).message;
}

void ProcessBillsForm::save() {
    // Without confirmation the form stays open and nothing is run.
    if (!confirmed())
        return;
    QString message;
    const bool finished = runWork([&] { message = runOnce(); });
    if (finished) {
        showStatus(QStringLiteral("Completed"));
        context().messages.information(message);
    }
    // The status is reset before the dialog closes, and the dialog's result tells the caller
    // whether the run finished.
    resetStatus();
    // The run cannot be repeated from here: the browser opens a new form.
    done(finished ? QDialog::Accepted : QDialog::Rejected);
}
