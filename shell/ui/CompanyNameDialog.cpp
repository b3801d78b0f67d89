/*
 * Takes the company name twice, and stores it only when both entries agree and the operator
 * confirms. The two field checks work by side effect: each rewrites its own text through
 * refillCompanyName and returns an empty string, so neither reports a problem. The comparison
 * therefore waits for save, which compares, asks and stores in that order; a mismatch or a refusal
 * ends it with the dialog still open.
 */
#include "shell/ui/CompanyNameDialog.h"

#include "data/Session.h"
#include "shell/CompanyName.h"
#include "ui/AppContext.h"
#include "ui/MessageService.h"
#include "ui/OverwriteLineEdit.h"

#include <QFormLayout>
#include <QLabel>

namespace {

const FieldDef kFields[] = {
    {.name = "name", .label = "&Company Name:", .width = 50, .upperCase = true},
    {.name = "reconfirm", .label = "&Reconfirm:", .width = 50, .upperCase = true},
};

QLabel* notice(QWidget* parent) {
    auto* label = new QLabel(
        QStringLiteral(
            "<span style=\"color:red; font-weight:bold\">IMPORTANT</span>: Please enter "
            "the correct name as it <b>appears in all reports</b> and you <b>will not be "
            "able</b> to change it later."),
        parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    // A word-wrapped label can be squeezed into a very narrow column; the minimum of forty average
    // characters keeps the notice readable in any font.
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 40);
    return label;
}

}  // namespace

CompanyNameDialog::CompanyNameDialog(AppContext& ctx, QWidget* parent)
    : FieldForm(ctx, kFields, {}, parent) {
    setWindowTitle(QStringLiteral("Set Company Name"));
    pageLayout(0)->addRow(notice(this));
    setText("name", companyNamePreset(CompanyNameField::Name));
    setText("reconfirm", companyNamePreset(CompanyNameField::Reconfirm));
    setCheck("name", [this] {
        setText("name", refillCompanyName(text("name"), CompanyNameField::Name));
        return QString();
    });
    setCheck("reconfirm", [this] {
        setText("reconfirm", refillCompanyName(text("reconfirm"), CompanyNameField::Reconfirm));
        return QString();
    });
    focusFirstField();
}

OverwriteLineEdit* CompanyNameDialog::nameField() const {
    return widgetAs<OverwriteLineEdit>("name");
}

OverwriteLineEdit* CompanyNameDialog::reconfirmField() const {
    return widgetAs<OverwriteLineEdit>("reconfirm");
}

void CompanyNameDialog::save() {
    const QString mismatch = compareCompanyNames(text("name"), text("reconfirm"));
    if (!mismatch.isEmpty()) {
        context().messages.error(mismatch);
        return;
    }
    if (!context().messages.confirm(
            QStringLiteral("Are you sure you want to use this company name?")))
        return;
    ProgramState& state = context().session.state();
    // A false result means that a name was already stored from elsewhere. The message reads
    // state.companyName after the call, and the dialog then closes as accepted in both cases.
    if (!setCompanyName(context().session.db(), state, text("name"))) {
        context().messages.information(
            QStringLiteral("The company name had already been set on another workstation: %1")
                .arg(state.companyName));
    }
    accept();
}
