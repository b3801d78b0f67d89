/*
 * Builds a dialog from a table of field definitions and runs its editing, checking and saving. The
 * constructor creates a widget for each definition, installs the form as its event filter and lays
 * the widgets out in the order declared. Code then reaches a field by name through typed getters
 * and setters. Leaving a field runs its check from eventFilter, and Save runs them all before
 * calling save(). The edit mode decides which fields take part, and the suspended_ counter
 * silences leave checks while the form itself moves the focus or checks everything.
 */
#include "ui/FieldForm.h"

#include "ui/AppContext.h"
#include "ui/DateField.h"
#include "ui/EnterNavigation.h"
#include "ui/FieldMarker.h"
#include "ui/Guarded.h"
#include "ui/OverwriteLineEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kWidestField = 60;

// Bounds the width to 4 to 60 characters and adds 12 pixels: a width of 0 shows 4 characters, 10
// shows 10 and 80 shows 60. Upper-case fields are measured by the wide letter M so that capitals
// fit.
void setShownWidth(QWidget* w, int characters, bool upperCase) {
    const QFontMetrics fm = w->fontMetrics();
    const int perChar = upperCase ? fm.horizontalAdvance(QLatin1Char('M')) : fm.averageCharWidth();
    w->setMinimumWidth(perChar * qBound(4, characters, kWidestField) + 12);
}

QPushButton* makeButton(const char* icon, const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(QIcon::fromTheme(QString::fromLatin1(icon)), text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter belongs to the fields and to the button that has the focus.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// The names and labels in the definitions are plain pointers read again later, so their strings
// must outlive the form.
FieldForm::FieldForm(AppContext& ctx, std::span<const FieldDef> fields, const QStringList& pages,
                     QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    marker_ = new FieldMarker(this);
    fields_.reserve(fields.size());
    for (const FieldDef& def : fields) {
        QWidget* w = createWidget(def);
        w->setObjectName(QString::fromLatin1(def.name));
        w->installEventFilter(this);
        // The size before push_back is the index of the entry about to be added: the first widget
        // maps to 0, the second to 1. eventFilter uses it to get from a widget to its field.
        byWidget_.insert(w, fields_.size());
        fields_.push_back(Field{def, w, {}});
    }
    save_ = makeButton("document-save", QStringLiteral("Sa&ve"), "save", this);
    cancel_ = makeButton("dialog-cancel", QStringLiteral("Cancel"), "cancel", this);
    marker_->addButton(save_);
    connect(save_, &QPushButton::clicked, this, &FieldForm::pressSave);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The buttons must exist by now, because the layout places them and ends the tab order with
    // them.
    layOut(pages);
    // Comes last, as it reaches only the child widgets already created.
    installEnterNavigation(this);
}

QWidget* FieldForm::createWidget(const FieldDef& def) {
    switch (def.kind) {
        case FieldKind::Memo: {
            auto* memo = new QPlainTextEdit(this);
            // Tab leaves the memo instead of being typed into it, as in the other fields.
            memo->setTabChangesFocus(true);
            memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 12);
            setShownWidth(memo, def.width ? def.width : kWidestField, false);
            return memo;
        }
        case FieldKind::Date:
            return new DateField(this);
        case FieldKind::Number: {
            auto* spin = new QSpinBox(this);
            spin->setRange(def.minimum, def.maximum);
            return spin;
        }
        case FieldKind::Check:
            return new QCheckBox(QString::fromUtf8(def.label), this);
        case FieldKind::Choice:
            return new QComboBox(this);
        case FieldKind::Money: {
            auto* amount = new OverwriteLineEdit(this);
            amount->setAlignment(Qt::AlignRight);
            amount->setMaxLength(20);
            setShownWidth(amount, 14, false);
            return amount;
        }
        case FieldKind::Text:
            break;
    }
    auto* line = new OverwriteLineEdit(this);
    // A width of 0 sets no limit of its own on the text.
    if (def.width > 0)
        line->setMaxLength(def.width);
    line->setUpperCase(def.upperCase);
    setShownWidth(line, def.width, def.upperCase);
    return line;
}

// With no page title or just one, the fields sit directly in the dialog and no tabs appear; a
// single title is not shown. The tab order follows the declaration across pages, then goes to Save
// and Cancel.
void FieldForm::layOut(const QStringList& pages) {
    const int pageCount = std::max<int>(1, static_cast<int>(pages.size()));
    auto* outer = new QVBoxLayout(this);
    if (pageCount > 1) {
        tabs_ = new QTabWidget(this);
        tabs_->setObjectName(QStringLiteral("pages"));
        outer->addWidget(tabs_);
    }
    for (int p = 0; p < pageCount; ++p) {
        auto* form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        if (tabs_) {
            auto* page = new QWidget(tabs_);
            page->setLayout(form);
            tabs_->addTab(page, pages.at(p));
        } else {
            outer->addLayout(form);
        }
        // Added once per page in order, so the index in pageLayouts_ is the page number.
        pageLayouts_.push_back(form);
    }
    QWidget* previous = nullptr;
    for (const Field& f : fields_) {
        // A page number out of range lands on the nearest page: with two pages, 5 becomes 1.
        QFormLayout* form =
            pageLayouts_.at(static_cast<std::size_t>(qBound(0, f.def.page, pageCount - 1)));
        if (f.def.kind == FieldKind::Check) {
            // The empty label keeps the box in the column of the other fields.
            form->addRow(QString(), f.widget);
        } else {
            form->addRow(QString::fromUtf8(f.def.label), f.widget);
        }
        if (previous)
            setTabOrder(previous, f.widget);
        previous = f.widget;
    }
    buttons_ = new QHBoxLayout;
    buttons_->addStretch();
    buttons_->addWidget(save_);
    buttons_->addWidget(cancel_);
    outer->addLayout(buttons_);
    if (previous)
        setTabOrder(previous, save_);
    setTabOrder(save_, cancel_);
}

FieldForm::Field* FieldForm::find(const char* name) {
    for (Field& f : fields_) {
        if (qstrcmp(f.def.name, name) == 0)
            return &f;
    }
    return nullptr;
}

const FieldForm::Field* FieldForm::find(const char* name) const {
    return const_cast<FieldForm*>(this)->find(name);
}

// For names the form's code must get right: an unknown one throws, where find returns null.
FieldForm::Field& FieldForm::require(const char* name) const {
    Field* f = const_cast<FieldForm*>(this)->find(name);
    if (!f)
        throw std::logic_error(std::string("The form has no field ") + name);
    return *f;
}

QWidget* FieldForm::widget(const char* name) const {
    return require(name).widget;
}

// A date field is a line edit too, so its text comes with the mask's slashes; date() gives the
// value. Kinds not handled here, such as a check box, give an empty string.
QString FieldForm::text(const char* name) const {
    QWidget* w = widget(name);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        return spin->cleanText();
    return {};
}

void FieldForm::setText(const char* name, const QString& text) {
    QWidget* w = widget(name);
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(text);
        // Long text then shows its beginning rather than its end.
        line->setCursorPosition(0);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A text not among the choices gives index -1, which leaves nothing selected.
        combo->setCurrentIndex(combo->findText(text));
    }
}

// Parses the text at each call; the caller must handle an empty result.
std::optional<Money> FieldForm::money(const char* name) const {
    return Money::parse(text(name));
}

void FieldForm::setMoney(const char* name, Money amount) {
    setText(name, amount.toEdit());
}

// A field of another kind gives an invalid date, while an unknown name throws. The other typed
// getters follow the same pattern with false, 0 or -1.
QDate FieldForm::date(const char* name) const {
    auto* field = qobject_cast<DateField*>(widget(name));
    return field ? field->date() : QDate();
}

void FieldForm::setDate(const char* name, QDate date) {
    if (auto* field = qobject_cast<DateField*>(widget(name)))
        field->setDate(date);
}

bool FieldForm::checked(const char* name) const {
    auto* box = qobject_cast<QCheckBox*>(widget(name));
    return box && box->isChecked();
}

void FieldForm::setChecked(const char* name, bool on) {
    if (auto* box = qobject_cast<QCheckBox*>(widget(name)))
        box->setChecked(on);
}

int FieldForm::number(const char* name) const {
    auto* spin = qobject_cast<QSpinBox*>(widget(name));
    return spin ? spin->value() : 0;
}

void FieldForm::setNumber(const char* name, int value) {
    if (auto* spin = qobject_cast<QSpinBox*>(widget(name)))
        spin->setValue(value);
}

int FieldForm::choice(const char* name) const {
    auto* combo = qobject_cast<QComboBox*>(widget(name));
    // -1 also means that nothing is selected in the list.
    return combo ? combo->currentIndex() : -1;
}

void FieldForm::setChoice(const char* name, int index) {
    if (auto* combo = qobject_cast<QComboBox*>(widget(name)))
        combo->setCurrentIndex(index);
}

void FieldForm::setChoices(const char* name, const QStringList& choices) {
    if (auto* combo = qobject_cast<QComboBox*>(widget(name))) {
        // Clearing drops the current selection, so the choices must be filled in before setChoice.
        combo->clear();
        combo->addItems(choices);
    }
}

// The check returns the problem as text, or an empty string when the value is fine. A later call
// replaces the earlier check.
void FieldForm::setCheck(const char* name, std::function<QString()> check) {
    require(name).check = std::move(check);
}

// Depends on the current mode: an AddOnly field is open in Add mode and closed in the others.
bool FieldForm::isEditable(const Field& f) const {
    if (mode_ == EditMode::Display || f.def.editable == Editable::Never)
        return false;
    if (f.def.editable == Editable::AddOnly && mode_ != EditMode::Add)
        return false;
    return true;
}

// True means no objection. An unknown name, a field without a check and a field the operator
// cannot edit pass at once, with the marker untouched.
bool FieldForm::checkField(const char* name) {
    Field* f = find(name);
    if (!f || !f->check || !isEditable(*f))
        return true;
    QString problem;
    // A check that fails to run marks its field rather than letting the error
    // escape; the operator learns why from the message.
    if (!run([&] { problem = f->check(); }))
        problem = QStringLiteral("Value could not be checked");
    // The marker is told of an empty problem too, since checkAll goes by the marks and not by this
    // result.
    marker_->set(f->widget, problem);
    return problem.isEmpty();
}

bool FieldForm::checkAll() {
    // A check may move the focus, for instance by showing a message, and that must not start a
    // second check from eventFilter.
    ++suspended_;
    // Goes through all fields instead of stopping at the first failure, so the operator sees each
    // problem at once.
    for (const Field& f : fields_)
        checkField(f.def.name);
    --suspended_;
    for (const Field& f : fields_) {
        if (marker_->isMarked(f.widget)) {
            // Fields are searched in declaration order, so the focus goes to the first marked one.
            moveFocus(f.widget);
            return false;
        }
    }
    // Marks on widgets that are not fields of the table also hold back the save.
    return marker_->count() == 0;
}

void FieldForm::moveFocus(QWidget* target) {
    if (!target)
        return;
    // Changing the page or the focus takes the focus out of the current field, whose check would
    // otherwise run. A counter allows nesting: a moveFocus from a check during checkAll goes from
    // 1 to 2 and back to 1, so checks stay silent.
    ++suspended_;
    if (tabs_) {
        // The page must be in front before setFocus, because a widget on a hidden page cannot take
        // the focus yet.
        for (int i = 0; i < tabs_->count(); ++i) {
            if (tabs_->widget(i)->isAncestorOf(target))
                tabs_->setCurrentIndex(i);
        }
    }
    target->setFocus(Qt::OtherFocusReason);
    --suspended_;
}

void FieldForm::focusFirstField() {
    for (const Field& f : fields_) {
        if (isEditable(f)) {
            moveFocus(f.widget);
            return;
        }
    }
    // With nothing to edit, as in Display mode, Cancel gets the focus.
    moveFocus(cancel_);
}

void FieldForm::applyMode(EditMode mode) {
    // Set before the loop because isEditable reads it.
    mode_ = mode;
    for (const Field& f : fields_) {
        const bool editable = isEditable(f);
        if (mode == EditMode::Display) {
            f.widget->setEnabled(false);
        } else if (auto* line = qobject_cast<QLineEdit*>(f.widget)) {
            line->setReadOnly(!editable);
            // A date field is a line edit but not an OverwriteLineEdit, hence the second cast.
            if (auto* typed = qobject_cast<OverwriteLineEdit*>(line))
                typed->setSelectAllOnEntry(mode == EditMode::Add);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(f.widget)) {
            memo->setReadOnly(!editable);
        } else {
            f.widget->setEnabled(editable);
        }
    }
}

QFormLayout* FieldForm::pageLayout(int page) const {
    return pageLayouts_.at(static_cast<std::size_t>(qBound(0, page, int(pageLayouts_.size()) - 1)));
}

// The result tells the caller whether the work went through, so it can stop when an error was
// handled.
bool FieldForm::run(const std::function<void()>& work) {
    return runGuarded(ctx_, work);
}

void FieldForm::pickCode(Field& f) {
    if (!f.def.lookup || !ctx_.pickCode || !isEditable(f))
        return;
    std::optional<QString> chosen;
    if (!run([&] { chosen = ctx_.pickCode(f.def.lookup, text(f.def.name), this); }))
        return;
    // Closing the list without a choice leaves the field and its mark as they were.
    if (!chosen)
        return;
    setText(f.def.name, *chosen);
    // Setting the text does not move the focus, so the new code is checked here instead of waiting
    // for the operator to leave.
    checkField(f.def.name);
}

void FieldForm::pressSave() {
    if (!checkAll())
        return;
    // Errors thrown by save() are handled by run and do not escape into Qt's event loop.
    run([this] { save(); });
}

bool FieldForm::eventFilter(QObject* watched, QEvent* event) {
    // The cast pointer serves only as a lookup key; an object that is not a field goes to QDialog.
    const auto it = byWidget_.constFind(static_cast<QWidget*>(watched));
    if (it == byWidget_.constEnd())
        return QDialog::eventFilter(watched, event);
    Field& f = fields_[*it];
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 &&
        f.def.lookup) {
        // The key is swallowed even if pickCode declines, as in a read-only field. In a field
        // without a lookup F2 passes on.
        pickCode(f);
        return true;
    }
    if (event->type() != QEvent::FocusOut || suspended_ > 0)
        return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box or pop-up taking the focus is no leaving; neither is the
    // form closing, nor the operator reaching for Cancel.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    if (!f.widget->isVisible())
        return false;
    // Qt has already named the new focus widget when FocusOut arrives. Only a mouse click is
    // exempt; reaching Cancel with Tab still runs the check.
    if (reason == Qt::MouseFocusReason && QApplication::focusWidget() == cancel_)
        return false;
    checkField(f.def.name);
    // The widget still needs its own FocusOut. It handles the event after the check, so the check
    // sees the text as typed, before a date field rewrites it.
    return false;
}
