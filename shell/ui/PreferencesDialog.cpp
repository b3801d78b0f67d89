#include "shell/ui/PreferencesDialog.h"

#include "data/Numbering.h"
#include "data/PreferencesStore.h"
#include "data/Session.h"
#include "shell/PreferenceRules.h"
#include "ui/AppContext.h"
#include "ui/DateField.h"
#include "ui/EnterNavigation.h"
#include "ui/FieldEvents.h"
#include "ui/FieldMarker.h"
#include "ui/Guarded.h"
#include "ui/LookupList.h"
#include "ui/OverwriteLineEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kCodeWidth = 10;
constexpr int kAffixWidth = 10;

const std::array<const char*, kNumberedKindCount> kNumberingCaptions = {
    "&Bill:", "&Receipt:", "&Debit Note:", "&Accounts:", "&Credit Note:"};

const std::array<const char*, kDefaultAccountCount> kAccountCaptions = {
    "&Interest Charged:", "Ban&k For Receipts:", "C/Note Ad&justment:", "D/Note Adj&ustment:",
    "&Opening Balances:"};

QLabel* buddyLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

PreferencesDialog::PreferencesDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      accounts_(ctx.session.tables(), QStringLiteral("account")),
      prefer_(ctx.session.tables(), QStringLiteral("prefer")),
      loaded_(PreferencesStore(ctx.session.db()).load()),
      marker_(new FieldMarker(this)) {
    setWindowTitle(QStringLiteral("Change Preferences"));
    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildCompanyTab(), QStringLiteral("Company "));
    tabs_->addTab(buildDocumentsTab(), QStringLiteral("Source Documents / Interest "));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    buildButtons();
    marker_->addButton(save_);
    fill(loaded_);
    if (ctx.session.state().realEstateMode)
        applyRealEstateMode();
    installEnterNavigation(this);
    companyTexts_.front().first->setFocus();
}

OverwriteLineEdit* PreferencesDialog::textField(QWidget* parent, int width,
                                                QString Preferences::*column) {
    auto* field = new OverwriteLineEdit(parent);
    field->setMaxLength(width);
    if (column)
        companyTexts_.emplace_back(field, column);
    return field;
}

QSpinBox* PreferencesDialog::spinField(QWidget* parent, const SpinLimits& limits) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(limits.lowest, limits.highest);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    onLeave(spin, [spin, limits] { spin->setValue(spinValue(spin->cleanText(), limits)); });
    return spin;
}

QWidget* PreferencesDialog::buildCompanyTab() {
    auto* page = new QWidget;
    companyForm_ = new QFormLayout(page);
    auto addRow = [&](const char* caption, QWidget* field) {
        companyForm_->addRow(buddyLabel(QString::fromLatin1(caption), field, page), field);
    };
    addRow("Company N&umber:", textField(page, 15, &Preferences::conumber));
    addRow("&Address:", textField(page, 50, &Preferences::coadd1));
    companyForm_->addRow(QString(), textField(page, 50, &Preferences::coadd2));
    companyForm_->addRow(QString(), textField(page, 50, &Preferences::coadd3));

    auto* phones = new QHBoxLayout;
    auto* tel1 = textField(page, 15, &Preferences::cotel1);
    auto* label2 = new QLabel(QStringLiteral("&2:"), page);
    auto* tel2 = textField(page, 15, &Preferences::cotel2);
    label2->setBuddy(tel2);
    phones->addWidget(tel1);
    phones->addWidget(label2);
    phones->addWidget(tel2);
    companyForm_->addRow(buddyLabel(QStringLiteral("Telephone &1:"), tel1, page), phones);

    addRow("&Fax:", textField(page, 15, &Preferences::cofax));
    addRow("&Contact Person:", textField(page, 50, &Preferences::cocontact));
    addRow("&Designation:", textField(page, 50, &Preferences::codesig));
    addRow("&E-Mail Address:", textField(page, 50, &Preferences::coemail));
    addRow("Web &Site:", textField(page, 50, &Preferences::cowebsite));

    auto* dates = new QHBoxLayout;
    date1_ = new DateField(page);
    date2_ = new DateField(page);
    dates->addWidget(date1_);
    dates->addWidget(new QLabel(QStringLiteral("to"), page));
    dates->addWidget(date2_);
    dates->addStretch();
    companyForm_->addRow(buddyLabel(QStringLiteral("Allo&wed Dates:"), date1_, page), dates);
    onLeave(date1_, [this] { checkDates(DateSide::First); });
    onLeave(date2_, [this] { checkDates(DateSide::Second); });

    fiscal_ = spinField(page, kFiscalMonthLimits);
    addRow("First Fiscal M&onth:", fiscal_);
    year_ = spinField(page, kCurrentYearLimits);
    addRow("Current &Year:", year_);

    auto* todo = new QHBoxLayout;
    showTodo_ = new QCheckBox(QStringLiteral("S&how To-Do List"), page);
    todo->addWidget(showTodo_);
    todo->addWidget(new QLabel(QStringLiteral("(At Startup)"), page));
    todo->addStretch();
    companyForm_->addRow(QString(), todo);
    return page;
}

QWidget* PreferencesDialog::buildDocumentsTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(buildNumberingGroup(page));
    layout->addWidget(buildAccountsGroup(page));
    layout->addStretch();
    return page;
}

QWidget* PreferencesDialog::buildNumberingGroup(QWidget* parent) {
    auto* group = new QGroupBox(QStringLiteral("Auto-Numbering Parameters"), parent);
    auto* grid = new QGridLayout(group);
    const std::array<const char*, 4> headings = {"Prefix", "Suffix", "Next Number", "Left Pad"};
    for (int c = 0; c < 4; ++c) {
        grid->addWidget(new QLabel(QString::fromLatin1(headings[size_t(c)]), group), 0, c + 1);
    }
    for (int r = 0; r < kNumberedKindCount; ++r) {
        NumberingRow& row = numbering_[size_t(r)];
        row.prefix = textField(group, kAffixWidth, nullptr);
        row.suffix = textField(group, kAffixWidth, nullptr);
        row.next = spinField(group, kNextNumberLimits);
        row.pad = spinField(group, kLeftPadLimits);
        grid->addWidget(
            buddyLabel(QString::fromLatin1(kNumberingCaptions[size_t(r)]), row.prefix, group),
            r + 1, 0);
        grid->addWidget(row.prefix, r + 1, 1);
        grid->addWidget(row.suffix, r + 1, 2);
        grid->addWidget(row.next, r + 1, 3);
        grid->addWidget(row.pad, r + 1, 4);
        for (QWidget* field :
             std::initializer_list<QWidget*>{row.prefix, row.suffix, row.next, row.pad})
            onLeave(field, [this, r] { checkNumbering(r); });
    }
    return group;
}

QWidget* PreferencesDialog::buildAccountsGroup(QWidget* parent) {
    auto* group =
        new QGroupBox(QStringLiteral("Default Account Codes (Press F2 To Select)"), parent);
    auto* grid = new QGridLayout(group);
    for (int r = 0; r < kDefaultAccountCount; ++r) {
        AccountRow& row = accountRows_[size_t(r)];
        row.code = textField(group, kCodeWidth, nullptr);
        row.code->setUpperCase(true);
        row.name = new QLabel(group);
        grid->addWidget(
            buddyLabel(QString::fromLatin1(kAccountCaptions[size_t(r)]), row.code, group), r, 0);
        grid->addWidget(row.code, r, 1);
        grid->addWidget(row.name, r, 2);
        onLeave(row.code, [this, r] { checkAccount(r); });
        onF2(row.code, [this, r] { pickAccount(r); });
    }
    grid->setColumnStretch(2, 1);
    return group;
}

// The list is the application's, reached through its context.
void PreferencesDialog::pickAccount(int r) {
    QLineEdit* field = accountRows_[size_t(r)].code;
    if (!ctx_.pickCode)
        return;
    const std::optional<QString> chosen =
        ctx_.pickCode(lookupNumber(LookupList::Accounts), field->text(), field->window());
    if (chosen && !chosen->isEmpty())
        field->setText(*chosen);
    checkAccount(r);
}

void PreferencesDialog::buildButtons() {
    nextTab_ = new QPushButton(QIcon::fromTheme(QStringLiteral("go-next")),
                               QStringLiteral("&Next Tab"), this);
    save_ = new QPushButton(QIcon::fromTheme(QStringLiteral("document-save")),
                            QStringLiteral("Sa&ve"), this);
    auto* cancel = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")),
                                   QStringLiteral("Cancel"), this);
    // Enter moves between fields here; saving is always a deliberate click or Alt+V.
    for (QPushButton* b : {nextTab_, save_, cancel})
        b->setAutoDefault(false);
    connect(nextTab_, &QPushButton::clicked, this, &PreferencesDialog::moveToNextTab);
    connect(save_, &QPushButton::clicked, this, [this] { runGuarded(ctx_, [this] { save(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(nextTab_);
    row->addStretch();
    row->addWidget(save_);
    row->addWidget(cancel);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void PreferencesDialog::applyRealEstateMode() {
    tabs_->setTabVisible(1, false);
    // A hidden page still counts towards the tab widget's size unless ignored.
    tabs_->widget(1)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    companyForm_->setRowVisible(fiscal_, false);
    companyForm_->setRowVisible(year_, false);
    nextTab_->hide();
    layout()->activate();
    adjustSize();
}

QLineEdit* PreferencesDialog::accountField(DefaultAccount which) const {
    return accountRows_[size_t(which)].code;
}

QLabel* PreferencesDialog::accountNameLabel(DefaultAccount which) const {
    return accountRows_[size_t(which)].name;
}

void PreferencesDialog::fill(const Preferences& p) {
    for (const auto& [field, column] : companyTexts_)
        field->setText(p.*column);
    date1_->setDate(p.date1);
    date2_->setDate(p.date2);
    fiscal_->setValue(p.fiscal1);
    year_->setValue(p.curryear);
    showTodo_->setChecked(p.showtodo);
    for (int r = 0; r < kNumberedKindCount; ++r) {
        const NumberingParams& n = p.numbering[size_t(r)];
        numbering_[size_t(r)].prefix->setText(n.prefix);
        numbering_[size_t(r)].suffix->setText(n.suffix);
        numbering_[size_t(r)].next->setValue(n.nextNumber);
        numbering_[size_t(r)].pad->setValue(n.leftPad);
    }
    for (int r = 0; r < kDefaultAccountCount; ++r) {
        accountRows_[size_t(r)].code->setText(
            accountCodeOf(ctx_.session.db(), p.defaultAccounts[size_t(r)]));
        checkAccount(r);
    }
}

void PreferencesDialog::checkDates(DateSide left) {
    const DatePairMarks marks = checkDatePair({date1_->isBlank(), date1_->date()},
                                              {date2_->isBlank(), date2_->date()}, left);
    marker_->set(date1_, marks.first);
    marker_->set(date2_, marks.second);
}

void PreferencesDialog::checkAccount(int row) {
    AccountRow& r = accountRows_[size_t(row)];
    const AccountCodeCheck check = checkDefaultAccountCode(ctx_.session.db(), r.code->text());
    r.name->setText(check.name);
    // Real-estate mode hides the default accounts: a mark there would block
    // Save with nothing the operator can see to mend.
    marker_->set(r.code, ctx_.session.state().realEstateMode ? QString() : check.reason);
}

NumberingParams PreferencesDialog::numberingOf(int row) const {
    const NumberingRow& r = numbering_[size_t(row)];
    return {r.prefix->text(), r.suffix->text(), spinValue(r.next->cleanText(), kNextNumberLimits),
            spinValue(r.pad->cleanText(), kLeftPadLimits)};
}

// The numbers of a series must fit in a document number; the accounts series
// numbers nothing, and real-estate mode hides the whole page.
void PreferencesDialog::checkNumbering(int row) {
    const bool used = static_cast<NumberedKind>(row) != NumberedKind::Accounts &&
                      !ctx_.session.state().realEstateMode;
    marker_->set(numbering_[size_t(row)].prefix,
                 used ? numberingProblem(numberingOf(row)) : QString());
}

bool PreferencesDialog::checkAll() {
    checkDates(QApplication::focusWidget() == date1_ ? DateSide::First : DateSide::Second);
    for (int r = 0; r < kNumberedKindCount; ++r)
        checkNumbering(r);
    for (int r = 0; r < kDefaultAccountCount; ++r)
        checkAccount(r);
    return marker_->count() == 0;
}

void PreferencesDialog::moveToNextTab() {
    for (int step = 1; step < tabs_->count(); ++step) {
        const int next = (tabs_->currentIndex() + step) % tabs_->count();
        if (!tabs_->isTabVisible(next))
            continue;
        tabs_->setCurrentIndex(next);
        QWidget* first = next == 0 ? companyTexts_.front().first : numbering_[0].prefix;
        first->setFocus(Qt::TabFocusReason);
        return;
    }
}

void PreferencesDialog::save() {
    if (!checkAll())
        return;
    Preferences p = loaded_;
    for (const auto& [field, column] : companyTexts_)
        p.*column = field->text();
    p.date1 = date1_->date();
    p.date2 = date2_->date();
    p.fiscal1 = spinValue(fiscal_->cleanText(), kFiscalMonthLimits);
    p.curryear = spinValue(year_->cleanText(), kCurrentYearLimits);
    p.showtodo = showTodo_->isChecked();
    for (int r = 0; r < kNumberedKindCount; ++r)
        p.numbering[size_t(r)] = numberingOf(r);
    for (int r = 0; r < kDefaultAccountCount && !ctx_.session.state().realEstateMode; ++r) {
        p.defaultAccounts[size_t(r)] =
            accountRecordOf(ctx_.session.db(), accountRows_[size_t(r)].code->text());
    }
    PreferencesStore(ctx_.session.db()).save(loaded_, p);
    accept();
}
