/*
 * Loads the preference row into a two-page form, checks fields as they are left, and writes the
 * row back on Save. The constructor wires the checks, fills the fields and then hides what
 * real-estate mode does not use. The loaded row stays untouched as the baseline: save edits a copy
 * and hands both to the store. Numbers are read as text and pass through spinValue, both for
 * checking and for saving. In real-estate mode the checks of the hidden page report nothing and
 * the default accounts keep their loaded values.
 */
#include "shell/ui/PreferencesDialog.h"

#include "data/Numbering.h"
#include "data/PreferencesStore.h"
#include "data/Session.h"
#include "shell/PreferenceRules.h"
#include "shell/ui/PreferenceFields.h"
#include "ui/AppContext.h"
#include "ui/DateField.h"
#include "ui/FieldMarker.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

PreferencesDialog::PreferencesDialog(AppContext& ctx, QWidget* parent)
    : FieldForm(ctx, preferenceFields(),
                {QStringLiteral("Company "), QStringLiteral("Source Documents / Interest ")},
                parent),
      accounts_(ctx.session.tables(), QStringLiteral("account")),
      prefer_(ctx.session.tables(), QStringLiteral("prefer")),
      loaded_(PreferencesStore(ctx.session.db()).load()) {
    setWindowTitle(QStringLiteral("Change Preferences"));
    nextTab_ =
        addButton(QStringLiteral("&Next Tab"), "nextTab", "go-next", [this] { moveToNextTab(); });
    // The way to the other page stands apart from Save and Cancel.
    buttonRow()->removeWidget(nextTab_);
    // removeWidget only takes the button out of the layout and does not delete it, so it can be
    // put back at index 0, ahead of the others.
    buttonRow()->insertWidget(0, nextTab_);
    for (const char* name : {"fiscal1", "curryear"})
        widgetAs<QSpinBox>(name)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Must come before fill, which runs the check of each account code to get the account's name
    // shown.
    wireChecks();
    fill(loaded_);
    if (ctx.session.state().realEstateMode)
        applyRealEstateMode();
    moveFocus(widget(kCompanyTexts.front().name));
}

QTabWidget* PreferencesDialog::tabs() const {
    return findChild<QTabWidget*>(QStringLiteral("pages"));
}

DateField* PreferencesDialog::firstDateField() const {
    return widgetAs<DateField>("date1");
}

DateField* PreferencesDialog::lastDateField() const {
    return widgetAs<DateField>("date2");
}

QSpinBox* PreferencesDialog::fiscalMonthField() const {
    return widgetAs<QSpinBox>("fiscal1");
}

QSpinBox* PreferencesDialog::currentYearField() const {
    return widgetAs<QSpinBox>("curryear");
}

QLineEdit* PreferencesDialog::accountField(DefaultAccount which) const {
    return widgetAs<QLineEdit>(kAccountNames[size_t(which)].code);
}

QLabel* PreferencesDialog::accountNameLabel(DefaultAccount which) const {
    return widgetAs<QLabel>(kAccountNames[size_t(which)].name);
}

QSpinBox* PreferencesDialog::leftPadField(NumberedKind kind) const {
    return widgetAs<QSpinBox>(kNumberingNames[size_t(kind)].pad);
}

// A spin field left blank or out of range takes the nearest value it allows.
void PreferencesDialog::wireChecks() {
    // Works from the text, since a spin box's value cannot tell a blank field from a number.
    const auto normalize = [this](const char* name, SpinLimits limits) {
        setNumber(name, spinValue(text(name), limits));
    };
    setLeave("fiscal1", [normalize] { normalize("fiscal1", kFiscalMonthLimits); });
    setLeave("curryear", [normalize] { normalize("curryear", kCurrentYearLimits); });
    setLeave("date1", [this] { checkDates(DateSide::First); });
    setLeave("date2", [this] { checkDates(DateSide::Second); });
    // Only the prefix carries a check for its series. Leaving the suffix, next number or pad runs
    // that same check again, so the mark sits on the prefix whichever part caused the problem, and
    // goes once any part mends it.
    for (int r = 0; r < kNumberedKindCount; ++r) {
        const NumberingNames& n = kNumberingNames[size_t(r)];
        setCheck(n.prefix, [this, r] { return numberingProblem(r); });
        setLeave(n.suffix, [this, n] { checkField(n.prefix); });
        setLeave(n.next, [this, normalize, n] {
            normalize(n.next, kNextNumberLimits);
            checkField(n.prefix);
        });
        setLeave(n.pad, [this, normalize, n] {
            normalize(n.pad, kLeftPadLimits);
            checkField(n.prefix);
        });
    }
    for (int r = 0; r < kDefaultAccountCount; ++r)
        setCheck(kAccountNames[size_t(r)].code, [this, r] { return accountProblem(r); });
}

void PreferencesDialog::applyRealEstateMode() {
    QTabWidget* pages = tabs();
    pages->setTabVisible(1, false);
    // A hidden page still counts towards the tab widget's size unless ignored.
    pages->widget(1)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Hiding the row, not just the field, takes its label away as well.
    pageLayout(0)->setRowVisible(fiscalMonthField(), false);
    pageLayout(0)->setRowVisible(currentYearField(), false);
    nextTab_->hide();
    // Recomputes the layout at once, so that adjustSize works with the size left after the hiding.
    layout()->activate();
    adjustSize();
}

void PreferencesDialog::fill(const Preferences& p) {
    for (const CompanyText& t : kCompanyTexts)
        setText(t.name, p.*t.column);
    setDate("date1", p.date1);
    setDate("date2", p.date2);
    setNumber("fiscal1", p.fiscal1);
    setNumber("curryear", p.curryear);
    setChecked("showtodo", p.showtodo);
    for (int r = 0; r < kNumberedKindCount; ++r) {
        const NumberingParams& params = p.numbering[size_t(r)];
        const NumberingNames& n = kNumberingNames[size_t(r)];
        setText(n.prefix, params.prefix);
        setText(n.suffix, params.suffix);
        setNumber(n.next, params.nextNumber);
        setNumber(n.pad, params.leftPad);
    }
    for (int r = 0; r < kDefaultAccountCount; ++r) {
        const char* code = kAccountNames[size_t(r)].code;
        // The row holds a reference to the account's record while the form shows its code; save
        // converts back with accountRecordOf.
        setText(code, accountCodeOf(context().session.db(), p.defaultAccounts[size_t(r)]));
        checkField(code);
    }
}

// The side tells checkDatePair which of the two dates was just left. Both marks are set on every
// call, because a change to one date can alter the verdict on the other.
void PreferencesDialog::checkDates(DateSide left) {
    const DateField* first = firstDateField();
    const DateField* last = lastDateField();
    const DatePairMarks marks =
        checkDatePair({first->isBlank(), first->date()}, {last->isBlank(), last->date()}, left);
    marker().set(widget("date1"), marks.first);
    marker().set(widget("date2"), marks.second);
}

// Real-estate mode hides the default accounts: a mark there would block Save
// with nothing the operator can see to mend.
QString PreferencesDialog::accountProblem(int row) {
    const AccountNames& names = kAccountNames[size_t(row)];
    const AccountCodeCheck check =
        checkDefaultAccountCode(context().session.db(), text(names.code));
    // The name is updated even when the reason is held back below, so this check is also what
    // keeps the label in step with the code.
    setText(names.name, check.name);
    return context().session.state().realEstateMode ? QString() : check.reason;
}

// Used by both the check and save, so the values that were checked are the values stored.
NumberingParams PreferencesDialog::numberingOf(int row) const {
    const NumberingNames& n = kNumberingNames[size_t(row)];
    return {text(n.prefix), text(n.suffix), spinValue(text(n.next), kNextNumberLimits),
            spinValue(text(n.pad), kLeftPadLimits)};
}

// The numbers of a series must fit in a document number; the accounts series
// numbers nothing, and real-estate mode hides the whole page.
QString PreferencesDialog::numberingProblem(int row) const {
    const bool used = static_cast<NumberedKind>(row) != NumberedKind::Accounts &&
                      !context().session.state().realEstateMode;
    // The leading :: selects the free function; without it the member of the same name, which
    // takes a row number, would hide it.
    return used ? ::numberingProblem(numberingOf(row)) : QString();
}

bool PreferencesDialog::checkEverything() {
    // The date pair hangs on leave handlers, not on a check, so it is run by hand here. Save may
    // be triggered while the cursor is still in a date: date1 then counts as the side just left,
    // and any other focus counts as the second.
    checkDates(QApplication::focusWidget() == widget("date1") ? DateSide::First : DateSide::Second);
    return checkAll();
}

void PreferencesDialog::moveToNextTab() {
    QTabWidget* pages = tabs();
    // Tries the other pages in order and wraps round: with two pages and the second one current,
    // step 1 gives (1 + 1) % 2 = 0. The loop stops before reaching the current page again, so
    // nothing happens when no other page is visible.
    for (int step = 1; step < pages->count(); ++step) {
        const int next = (pages->currentIndex() + step) % pages->count();
        if (!pages->isTabVisible(next))
            continue;
        pages->setCurrentIndex(next);
        moveFocus(widget(next == 0 ? kCompanyTexts.front().name : kNumberingNames[0].prefix));
        return;
    }
}

void PreferencesDialog::save() {
    if (!checkEverything())
        return;
    // Starting from the loaded row means that whatever is not overwritten below keeps its value.
    Preferences p = loaded_;
    for (const CompanyText& t : kCompanyTexts)
        p.*t.column = text(t.name);
    p.date1 = date("date1");
    p.date2 = date("date2");
    p.fiscal1 = spinValue(text("fiscal1"), kFiscalMonthLimits);
    p.curryear = spinValue(text("curryear"), kCurrentYearLimits);
    p.showtodo = checked("showtodo");
    for (int r = 0; r < kNumberedKindCount; ++r)
        p.numbering[size_t(r)] = numberingOf(r);
    // The mode is part of the loop condition, so in real-estate mode no pass is made and the
    // default accounts stay as loaded. The numbering above is still read back from its hidden
    // fields.
    for (int r = 0; r < kDefaultAccountCount && !context().session.state().realEstateMode; ++r) {
        p.defaultAccounts[size_t(r)] =
            accountRecordOf(context().session.db(), text(kAccountNames[size_t(r)].code));
    }
    PreferencesStore(context().session.db()).save(loaded_, p);
    accept();
}
