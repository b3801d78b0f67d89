/*
 * Supplies the account, amount and date helpers that line forms build on. An account is a code on
 * the screen but a record number in the line: showAccount converts one way, typedAccount the
 * other. A form must call wireAccount before showAccount, because both the account check and
 * showAccount write to the label it creates.
 */
#include "debtors/ui/LineForm.h"

#include "data/Lookup.h"
#include "data/Session.h"
#include "debtors/DocumentRules.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>

QString LineForm::lineNoun(DocumentKind kind) {
    return QString::fromLatin1(kindInfo(kind).lineCaption) + QStringLiteral(" Details");
}

LineForm::LineForm(AppContext& ctx, EditMode mode, const QString& noun,
                   std::span<const FieldDef> fields, QWidget* parent)
    : RecordForm(ctx, mode, noun, fields, {}, parent) {}

Database& LineForm::db() const {
    return context().session.db();
}

QDate LineForm::programDate() const {
    return context().session.state().programDate;
}

QLabel* LineForm::addNameRow(const char* field, const char* objectName) {
    auto* name = new QLabel(this);
    name->setObjectName(QString::fromLatin1(objectName));
    QFormLayout* layout = pageLayout(0);
    int row = 0;
    QFormLayout::ItemRole role{};
    // Finds the row the field really sits in, so a field in row 2 gets its name in row 3. The
    // field has to be on page 0, the only layout searched.
    layout->getWidgetPosition(widget(field), &row, &role);
    layout->insertRow(row + 1, QStringLiteral("Name:"), name);
    return name;
}

void LineForm::wireAccount(bool clearOnEntry) {
    clearAccountOnEntry_ = clearOnEntry;
    accountName_ = addNameRow("account", "accountName");
    setCheck("account", [this] {
        const CodeCheck check = checkAccountCode(db(), text("account"));
        // The name is set even when there is a problem, so it never stays behind from an earlier
        // code.
        accountName_->setText(check.name);
        return check.problem;
    });
}

void LineForm::showAccount(qint64 acrecno) {
    setText("account", lookupText(db(), QStringLiteral("account"), QStringLiteral("record"),
                                  acrecno, QStringLiteral("code")));
    accountName_->setText(lookupText(db(), QStringLiteral("account"), QStringLiteral("record"),
                                     acrecno, QStringLiteral("name")));
}

qint64 LineForm::typedAccount() {
    // Looks the code up afresh rather than relying on a record kept from the last check.
    return checkAccountCode(db(), text("account")).record;
}

Money LineForm::typedMoney(const char* field, Money blank) {
    return typedAmount(text(field), blank);
}

QString LineForm::lineAmountCheck(const char* field) {
    // Parse, write back, then judge: the operator sees the amount that was actually checked.
    const Money amount = typedMoney(field, lineAmount(std::nullopt));
    setMoney(field, amount);
    return lineAmountProblem(amount);
}

QString LineForm::notNegativeCheck(const char* field) {
    const Money amount = typedMoney(field, Money());
    setMoney(field, amount);
    return notNegativeProblem(amount.cents());
}

bool LineForm::eventFilter(QObject* watched, QEvent* event) {
    // Only the mark is cleared, not the text, and the event still goes on to RecordForm.
    if (clearAccountOnEntry_ && event->type() == QEvent::FocusIn && watched == widget("account"))
        marker().clear(widget("account"));
    return RecordForm::eventFilter(watched, event);
}
