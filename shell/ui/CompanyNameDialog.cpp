#include "shell/ui/CompanyNameDialog.h"

#include "data/Session.h"
#include "shell/CompanyName.h"
#include "ui/AppContext.h"
#include "ui/EnterNavigation.h"
#include "ui/FieldEvents.h"
#include "ui/MessageService.h"
#include "ui/OverwriteLineEdit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kNameWidth = 50;

QLabel* notice(QWidget* parent) {
    auto* label = new QLabel(
        QStringLiteral(
            "<span style=\"color:red; font-weight:bold\">IMPORTANT</span>: Please enter "
            "the correct name as it <b>appears in all reports</b> and you <b>will not be "
            "able</b> to change it later."),
        parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 40);
    return label;
}

}  // namespace

CompanyNameDialog::CompanyNameDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("Set Company Name"));
    auto* grid = new QGridLayout;
    name_ = addNameField(QStringLiteral("&Company Name:"), 0, grid);
    reconfirm_ = addNameField(QStringLiteral("&Reconfirm:"), 1, grid);
    name_->setText(companyNamePreset(CompanyNameField::Name));
    reconfirm_->setText(companyNamePreset(CompanyNameField::Reconfirm));
    onLeave(name_,
            [this] { name_->setText(refillCompanyName(name_->text(), CompanyNameField::Name)); });
    onLeave(reconfirm_, [this] {
        reconfirm_->setText(refillCompanyName(reconfirm_->text(), CompanyNameField::Reconfirm));
    });
    grid->addWidget(notice(this), 0, 2, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    auto* save = new QPushButton(QIcon::fromTheme(QStringLiteral("document-save")),
                                 QStringLiteral("Sa&ve"), this);
    auto* cancel = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")),
                                   QStringLiteral("Cancel"), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(save, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(save, &QPushButton::clicked, this, &CompanyNameDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    installEnterNavigation(this);
    name_->setFocus();
}

OverwriteLineEdit* CompanyNameDialog::addNameField(const QString& caption, int row,
                                                   QGridLayout* grid) {
    auto* field = new OverwriteLineEdit(this);
    field->setUpperCase(true);
    field->setMaxLength(kNameWidth);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

void CompanyNameDialog::save() {
    const QString mismatch = compareCompanyNames(name_->text(), reconfirm_->text());
    if (!mismatch.isEmpty()) {
        ctx_.messages.error(mismatch);
        return;
    }
    if (!ctx_.messages.confirm(QStringLiteral("Are you sure you want to use this company name?"))) {
        return;
    }
    setCompanyName(ctx_.session.db(), ctx_.session.state(), name_->text());
    accept();
}
