/*
 * Asks for one password and records in the session state whether it matched, which is where the
 * report dialog reads the answer.
 */
#include "reports/ui/FormatAccessDialog.h"

#include "data/Session.h"
#include "reports/TemplateDesign.h"
#include "ui/AppContext.h"

#include <QPushButton>

namespace {

const FieldDef kFields[] = {
    {"password", "Enter &Password:", FieldKind::Secret, 20},
};

}  // namespace

FormatAccessDialog::FormatAccessDialog(AppContext& ctx, const QString& password, QWidget* parent)
    : FieldForm(ctx, kFields, {}, parent), password_(password) {
    setWindowTitle(QStringLiteral("Report Format Access Control"));
    saveButton()->setText(QStringLiteral("OK"));
    // The password is the dialog's one field: Enter in it is the answer.
    setLeave("password", [this] {
        // Leaving the field answers only when the focus went to OK, so moving to another button
        // does not save.
        if (saveButton()->hasFocus())
            save();
    });
    focusFirstField();
}

void FormatAccessDialog::save() {
    // A wrong password stores false and closes the dialog just as a right one does.
    context().session.state().formatAccess = formatPasswordMatches(text("password"), password_);
    accept();
}
