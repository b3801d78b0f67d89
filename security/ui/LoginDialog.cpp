#include "security/ui/LoginDialog.h"

#include "data/Session.h"
#include "ui/AppContext.h"
#include "ui/EnterNavigation.h"
#include "ui/FieldEvents.h"
#include "ui/FieldMarker.h"
#include "ui/Guarded.h"
#include "ui/MessageService.h"
#include "ui/OverwriteLineEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kFieldWidth = 10;
const QString kBlankReason = QStringLiteral("Field cannot be blank");

// Masks the password with "*", as the office's operators know it.
class StarPasswordStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

class CheckScope {
  public:
    explicit CheckScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~CheckScope() { flag_ = false; }
    CheckScope(const CheckScope&) = delete;
    CheckScope& operator=(const CheckScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

LoginDialog::LoginDialog(AppContext& ctx, qint64 moduleCode, const QString& caption,
                         QWidget* parent)
    : QDialog(parent), ctx_(ctx), attempt_(ctx.session.db(), moduleCode, caption) {
    setWindowTitle(QStringLiteral("Module Access Verification"));
    buildForm();
    wireFields();
    installEnterNavigation(this);
    name_->setFocus();
}

void LoginDialog::buildForm() {
    name_ = new OverwriteLineEdit(this);
    name_->setMaxLength(kFieldWidth);
    password_ = new QLineEdit(this);
    password_->setMaxLength(kFieldWidth);
    password_->setEchoMode(QLineEdit::Password);
    auto* star = new StarPasswordStyle(QStringLiteral("Fusion"));
    star->setParent(this);
    password_->setStyle(star);
    password_->setEnabled(false);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("User &Name:"), name_);
    fields->addRow(QStringLiteral("User &Password:"), password_);

    auto* box = new QGroupBox(QStringLiteral("Module Name"), this);
    module_ = new QLabel(attempt_.moduleLine(), box);
    module_->setAlignment(Qt::AlignCenter);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(module_);

    hint_ = new QPushButton(QIcon::fromTheme(QStringLiteral("help-hint")), QStringLiteral("&Hint"),
                            this);
    hint_->setAutoDefault(false);
    ok_ =
        new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-ok")), QStringLiteral("&OK"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")),
                              QStringLiteral("Cancel"), this);
    cancel_->setAutoDefault(false);
    // Cancelling must not count as leaving a field: no attempt is spent on it.
    cancel_->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(box);
    layout->addLayout(buttons);
    setTabOrder(name_, password_);
    setTabOrder(password_, hint_);
    setTabOrder(hint_, ok_);
}

void LoginDialog::wireFields() {
    marker_ = new FieldMarker(this);
    marker_->addButton(ok_);
    marker_->mark(name_, kBlankReason);
    marker_->mark(password_, kBlankReason);
    connect(name_, &QLineEdit::textChanged, this,
            [this](const QString& text) { markBlank(name_, text); });
    connect(password_, &QLineEdit::textChanged, this,
            [this](const QString& text) { markBlank(password_, text); });
    onLeave(name_, [this] { nameLeft(); });
    onLeave(password_, [this] { passwordLeft(); });
    connect(hint_, &QPushButton::clicked, this, &LoginDialog::showHint);
    connect(ok_, &QPushButton::clicked, this, [this] { runGuarded(ctx_, [this] { confirm(); }); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QString LoginDialog::moduleLine() const {
    return module_->text();
}

void LoginDialog::markBlank(QWidget* field, const QString& text) {
    marker_->set(field, text.trimmed().isEmpty() ? kBlankReason : QString());
}

void LoginDialog::tell(const LoginCheck& check) {
    if (check.message.isEmpty())
        return;
    if (check.step == LoginStep::Refused) {
        ctx_.messages.information(check.message);
    } else {
        ctx_.messages.warning(check.message);
    }
}

void LoginDialog::nameLeft() {
    if (checking_ || !isVisible())
        return;
    CheckScope scope(checking_);
    const LoginCheck check = attempt_.checkName(name_->text());
    password_->clear();
    password_->setEnabled(check.step == LoginStep::Passed);
    tell(check);
    switch (check.step) {
        case LoginStep::Blank:
            return;
        case LoginStep::Closed:
            reject();
            return;
        case LoginStep::Passed:
            password_->setFocus();
            return;
        case LoginStep::Refused:
        case LoginStep::TryAgain:
            name_->setFocus();
            return;
    }
}

void LoginDialog::passwordLeft() {
    if (checking_ || !isVisible())
        return;
    CheckScope scope(checking_);
    const LoginCheck check = attempt_.checkPassword(password_->text());
    tell(check);
    switch (check.step) {
        case LoginStep::Blank:
            return;
        case LoginStep::Closed:
            reject();
            return;
        case LoginStep::Passed:
            ok_->setFocus();
            return;
        case LoginStep::Refused:
            name_->setFocus();
            return;
        case LoginStep::TryAgain:
            password_->clear();
            password_->setFocus();
            return;
    }
}

void LoginDialog::showHint() {
    ctx_.messages.information(LoginAttempt::hintText(ctx_.session.config().defaultUserLetter));
    name_->setFocus();
}

void LoginDialog::confirm() {
    const std::optional<LoginUser> passed = attempt_.user();
    if (!passed)
        return;
    user_ = *passed;
    accept();
}
