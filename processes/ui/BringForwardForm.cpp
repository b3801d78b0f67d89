/*
 * Collects the options for bringing balances forward and starts the run once the operator has
 * confirmed it. The single-total check box decides whether the reference can be edited. Reference
 * and cut-off date fall back to their defaults when left blank, both through their field checks.
 * Saving gathers the options, runs the work and then resets the status, leaving the form open.
 */
#include "processes/ui/BringForwardForm.h"

#include "data/DateUtil.h"
#include "data/Session.h"
#include "processes/BringForward.h"
#include "ui/AppContext.h"
#include "ui/MessageService.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

const FieldDef kFields[] = {
    {.name = "singleTotal",
     .label = "Bring &Forward Balances As a Single Total",
     .kind = FieldKind::Check},
    {.name = "reference", .label = "&Reference:", .width = 15},
    {.name = "cutOff", .label = "C&ut Off Date:", .kind = FieldKind::Date},
    {.name = "confirm", .label = "Type &YES To Confirm:", .width = 3, .upperCase = true},
};

}  // namespace

BringForwardForm::BringForwardForm(AppContext& ctx, QWidget* parent)
    : RunForm(ctx, kFields, parent) {
    setWindowTitle(QStringLiteral("Bring Forward Balances"));
    setNote({QStringLiteral("This module brings forward balances of bills, receipts, credit notes "
                            "and debit notes up to and including the cut-off date and"),
             QStringLiteral("converts them to opening balances if the option for a single total "
                            "is selected. Otherwise, only fully paid bills and their"),
             QStringLiteral("assocaited receips and/or credit notes are removed. Ensure that a "
                            "BACKUP of the data files is carried out before you use this"),
             QStringLiteral("module.")});
    saveButton()->setText(QStringLiteral("Sa&ve"));
    addBackupButton();
    setText("reference", defaultBroughtForwardReference());
    setDate("cutOff", defaultCutOff(ctx.session.state().programDate));
    // This check never reports a problem; it is there for its side effect of putting the default
    // back into a blank field.
    setCheck("reference", [this] {
        reference();
        return QString();
    });
    setCheck("cutOff", [this] { return cutOffProblem(); });
    connect(widgetAs<QCheckBox>("singleTotal"), &QCheckBox::toggled, this,
            &BringForwardForm::singleTotalToggled);
    // The toggled signal comes only when the box changes, so the starting state, with the
    // reference disabled, has to be set by hand.
    singleTotalToggled(false);
    moveFocus(widget("singleTotal"));
}

void BringForwardForm::singleTotalToggled(bool on) {
    widget("reference")->setEnabled(on);
}

// A reference left blank goes back to the default.
QString BringForwardForm::reference() {
    if (text("reference").trimmed().isEmpty())
        setText("reference", defaultBroughtForwardReference());
    return text("reference");
}

// A cut-off left blank goes back to the last day of the program date's month.
QString BringForwardForm::cutOffProblem() {
    const EnteredDate typed = enteredDate(text("cutOff"));
    // Filling in the default settles the matter, so a blank field is not reported as a problem.
    if (typed.blank) {
        setDate("cutOff", defaultCutOff(context().session.state().programDate));
        return {};
    }
    return enteredDateProblem(typed);
}

void BringForwardForm::save() {
    if (!confirmed())
        return;
    BringForwardOptions options;
    options.singleTotal = checked("singleTotal");
    // Reading through reference() and not text() means a blank reference is replaced here even if
    // its field check has not run.
    options.reference = reference();
    options.cutOff = date("cutOff");
    QString message;
    // The message is declared outside the work so that it outlives it; it is shown only when
    // runWork returns true.
    if (runWork([&] {
            message = BringForward(context().session.db(), feedback()).run(options).message;
        })) {
        showStatus(QStringLiteral("Completed"));
        context().messages.information(message);
    }
    resetStatus();
}
