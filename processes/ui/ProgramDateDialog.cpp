#include "processes/ui/ProgramDateDialog.h"

#include "data/Session.h"
#include "ui/AppContext.h"
#include "ui/DateField.h"
#include "ui/EnterNavigation.h"
#include "ui/FieldEvents.h"
#include "ui/FieldMarker.h"
#include "ui/Guarded.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ProgramDateDialog::ProgramDateDialog(AppContext& ctx, bool atStartup, QWidget* parent)
    : QDialog(parent), ctx_(ctx), marker_(new FieldMarker(this)) {
    setWindowTitle(atStartup ? QStringLiteral("Select Program Date")
                             : QStringLiteral("Change Program Date"));
    auto* group = new QGroupBox(QStringLiteral("Dates"), this);
    auto* form = new QFormLayout(group);
    current_ = new DateField(group);
    current_->setReadOnly(true);
    current_->setFocusPolicy(Qt::NoFocus);
    newDate_ = new DateField(group);
    auto* newLabel = new QLabel(QStringLiteral("&New:"), group);
    newLabel->setBuddy(newDate_);
    form->addRow(QStringLiteral("Current"), current_);
    form->addRow(newLabel, newDate_);

    confirm_ =
        new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-ok")),
                        atStartup ? QStringLiteral("&Select") : QStringLiteral("&Change"), this);
    confirm_->setDefault(true);
    auto* cancel = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")),
                                   QStringLiteral("Cancel"), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(confirm_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(confirm_, &QPushButton::clicked, this,
            [this] { runGuarded(ctx_, [this] { confirm(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);

    current_->setDate(ctx.session.state().programDate);
    newDate_->setDate(ctx.session.state().programDate);
    marker_->addButton(confirm_);
    connect(newDate_, &QLineEdit::textChanged, this, [this] { checkNewDate(false); });
    onLeave(newDate_, [this] { checkNewDate(true); });
    installEnterNavigation(this);
    newDate_->setFocus();
}

void ProgramDateDialog::checkNewDate(bool leaving) {
    if (newDate_->isBlank()) {
        marker_->mark(newDate_, QStringLiteral("Date cannot be blank"));
    } else if (leaving && !newDate_->date().isValid()) {
        // A date half typed is only judged once the operator leaves it.
        marker_->mark(newDate_, QStringLiteral("Date is not valid"));
    } else {
        marker_->clear(newDate_);
    }
}

void ProgramDateDialog::confirm() {
    checkNewDate(true);
    if (marker_->isMarked(newDate_))
        return;
    ctx_.session.state().programDate = newDate_->date();
    if (ctx_.refreshProgramDate)
        ctx_.refreshProgramDate();
    accept();
}
