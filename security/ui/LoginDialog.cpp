/*
 * Runs the dialog that asks for a user name and then a password. LoginAttempt makes the decisions:
 * leaving a field hands its text over, and the returned step determines the message, the next
 * focus or the closing of the dialog. The password field stays disabled until a name has passed.
 * OK merely collects the user whom the attempt has already accepted, so the checks on leaving must
 * come before it.
 */
#include "security/ui/LoginDialog.h"

#include "data/Session.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"
#include "ui/MessageService.h"
#include "ui/OverwriteLineEdit.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kBlankReason = QStringLiteral("Field cannot be blank");

const FieldDef kFields[] = {
    {"name", "User &Name:", FieldKind::Text, 10},
    {"password", "User &Password:", FieldKind::Secret, 10},
    {.name = "module", .label = "", .kind = FieldKind::Label, .group = "Module Name"},
};

}  // namespace

LoginDialog::LoginDialog(AppContext& ctx, qint64 moduleCode, const QString& caption,
                         QWidget* parent)
    : FieldForm(ctx, kFields, {}, parent), attempt_(ctx.session.db(), moduleCode, caption) {
    setWindowTitle(QStringLiteral("Module Access Verification"));
    setText("module", attempt_.moduleLine());
    widgetAs<QLabel>("module")->setAlignment(Qt::AlignCenter);
    saveButton()->setText(QStringLiteral("&OK"));
    saveButton()->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    hint_ = addButton(QStringLiteral("&Hint"), "hint", "help-hint", [this] { showHint(); });
    // There is no password to check until nameLeft has had a name accepted.
    widget("password")->setEnabled(false);

    // Blank fields are marked as the operator types, so OK stays shut until both are filled.
    for (const char* field : {"name", "password"}) {
        // Capturing the bare pointer is fine because the names are string literals, which outlive
        // the dialog.
        setCheck(field, [this, field] {
            return text(field).trimmed().isEmpty() ? kBlankReason : QString();
        });
        connect(widgetAs<QLineEdit>(field), &QLineEdit::textChanged, this,
                [this, field] { markBlank(field); });
        // Marks the field once by hand, since no textChanged has fired for its initial text.
        markBlank(field);
    }
    setLeave("name", [this] { nameLeft(); });
    setLeave("password", [this] { passwordLeft(); });
    focusFirstField();
}

OverwriteLineEdit* LoginDialog::nameField() const {
    return widgetAs<OverwriteLineEdit>("name");
}

QLineEdit* LoginDialog::passwordField() const {
    return widgetAs<QLineEdit>("password");
}

void LoginDialog::markBlank(const char* field) {
    marker().set(widget(field), text(field).trimmed().isEmpty() ? kBlankReason : QString());
}

// A refusal is shown as information and other steps as a warning; a step without text shows
// nothing.
void LoginDialog::tell(const LoginCheck& check) {
    if (check.message.isEmpty())
        return;
    if (check.step == LoginStep::Refused) {
        context().messages.information(check.message);
    } else {
        context().messages.warning(check.message);
    }
}

void LoginDialog::nameLeft() {
    // Ignores a leave that arrives while the dialog is hidden, for instance as it closes, so that
    // no further check or message follows.
    if (!isVisible())
        return;
    const LoginCheck check = attempt_.checkName(text("name"));
    // A password typed for an earlier name must not carry over to another one, so it is dropped
    // whatever the outcome.
    passwordField()->clear();
    // Has to precede the switch below, because a disabled field cannot take the focus.
    passwordField()->setEnabled(check.step == LoginStep::Passed);
    // The message comes before the focus moves, so the focus ends on the field chosen below and
    // not where the message box leaves it.
    tell(check);
    switch (check.step) {
        case LoginStep::Blank:
            // A blank name gets no forced focus, which leaves the operator free to go to Hint or
            // Cancel.
            return;
        case LoginStep::Closed:
            reject();
            return;
        case LoginStep::Passed:
            moveFocus(passwordField());
            return;
        case LoginStep::Refused:
        case LoginStep::TryAgain:
            moveFocus(nameField());
            return;
    }
}

void LoginDialog::passwordLeft() {
    if (!isVisible())
        return;
    const LoginCheck check = attempt_.checkPassword(text("password"));
    tell(check);
    switch (check.step) {
        case LoginStep::Blank:
            return;
        case LoginStep::Closed:
            reject();
            return;
        case LoginStep::Passed:
            moveFocus(okButton());
            return;
        // A refusal sends the operator back to the name, since a different user is needed;
        // TryAgain keeps the name and asks only for the password.
        case LoginStep::Refused:
            moveFocus(nameField());
            return;
        case LoginStep::TryAgain:
            passwordField()->clear();
            moveFocus(passwordField());
            return;
    }
}

// The hint is built from the configured default user letter, and the focus returns to the name,
// where the login starts.
void LoginDialog::showHint() {
    context().messages.information(
        LoginAttempt::hintText(context().session.config().defaultUserLetter));
    moveFocus(nameField());
}

void LoginDialog::save() {
    // Empty until the attempt has accepted a user; OK then does nothing and the dialog stays open.
    const std::optional<LoginUser> passed = attempt_.user();
    if (!passed)
        return;
    // Stored before accept(), because callers read user() once exec() has returned.
    user_ = *passed;
    accept();
}
