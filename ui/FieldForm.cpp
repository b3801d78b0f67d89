#include "ui/FieldForm.h"

#include "ui/AppContext.h"
#include "ui/ConfirmField.h"
#include "ui/DateField.h"
#include "ui/EditGrid.h"
#include "ui/EnterNavigation.h"
#include "ui/FieldEvents.h"
#include "ui/FieldMarker.h"
#include "ui/FormButton.h"
#include "ui/Guarded.h"
#include "ui/ListPanel.h"
#include "ui/OverwriteLineEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kWidestField = 60;

void setShownWidth(QWidget* w, int characters, bool upperCase) {
    const QFontMetrics fm = w->fontMetrics();
    const int perChar = upperCase ? fm.horizontalAdvance(QLatin1Char('M')) : fm.averageCharWidth();
    w->setMinimumWidth(perChar * qBound(4, characters, kWidestField) + 12);
}

// A grid or list without a caption takes the whole width of its page.
bool spansRow(FieldKind kind) {
    return kind == FieldKind::Grid || kind == FieldKind::Tree || kind == FieldKind::List ||
           kind == FieldKind::Note;
}

// What the form fills in and the operator only reads.
bool isReadOnly(FieldKind kind) {
    return kind == FieldKind::Shown || kind == FieldKind::Label || kind == FieldKind::Note;
}

// A check box, a button and a label carry their caption themselves.
bool isCaptioned(const FieldDef& def) {
    return def.kind != FieldKind::Check && def.kind != FieldKind::Button &&
           def.kind != FieldKind::Label && def.label && *def.label;
}

QLabel* captionFor(const FieldDef& def, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(def.label), parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

FieldForm::FieldForm(AppContext& ctx, std::span<const FieldDef> fields, const QStringList& pages,
                     QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    marker_ = new FieldMarker(this);
    fields_.reserve(fields.size());
    for (const FieldDef& def : fields) {
        QWidget* w = createWidget(def);
        w->setObjectName(QString::fromLatin1(def.name));
        w->installEventFilter(this);
        const std::size_t index = fields_.size();
        onLeave(w, [this, index] { leaveField(index); });
        byWidget_.insert(w, index);
        fields_.push_back(Field{def, w, {}, {}});
    }
    save_ = makeButton(this, QStringLiteral("Sa&ve"), "save", "document-save");
    cancel_ = makeButton(this, QStringLiteral("Cancel"), "cancel", "dialog-cancel");
    leaveUnchecked(cancel_);
    marker_->addButton(save_);
    connect(save_, &QPushButton::clicked, this, &FieldForm::pressSave);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    layOut(pages);
    installEnterNavigation(this);
}

// Closing takes the focus from the fields; that is no leaving, and by the
// time the base class closes the window the fields' checks are gone.
FieldForm::~FieldForm() {
    ++suspended_;
    hide();
}

QWidget* FieldForm::createWidget(const FieldDef& def) {
    switch (def.kind) {
        case FieldKind::Memo: {
            auto* memo = new QPlainTextEdit(this);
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
        case FieldKind::Shown: {
            auto* shown = new QLineEdit(this);
            shown->setReadOnly(true);
            shown->setFocusPolicy(Qt::NoFocus);
            setShownWidth(shown, def.width, def.upperCase);
            return shown;
        }
        case FieldKind::Label:
            return new QLabel(QString::fromUtf8(def.label), this);
        case FieldKind::Note: {
            auto* note = new QPlainTextEdit(this);
            note->setReadOnly(true);
            note->setFocusPolicy(Qt::NoFocus);
            note->setMinimumHeight(note->fontMetrics().lineSpacing() * 4);
            return note;
        }
        case FieldKind::Confirm:
            return new ConfirmField(this);
        case FieldKind::Button:
            return makeButton(this, QString::fromUtf8(def.label), def.name);
        case FieldKind::Secret: {
            auto* secret = new OverwriteLineEdit(this);
            secret->setEchoMode(QLineEdit::Password);
            secret->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
            if (def.width > 0)
                secret->setMaxLength(def.width);
            setShownWidth(secret, def.width, false);
            return secret;
        }
        case FieldKind::Grid: {
            auto* grid = new QTableView(this);
            setUpEditGrid(grid);
            grid->verticalHeader()->hide();
            return grid;
        }
        case FieldKind::Tree: {
            auto* tree = new QTreeView(this);
            setUpEditGrid(tree);
            return tree;
        }
        case FieldKind::List: {
            auto* panel = new ListPanel(ctx_, this);
            panel->grid()->setObjectName(QString::fromLatin1(def.name) + QStringLiteral("Grid"));
            return panel;
        }
        case FieldKind::Text:
            break;
    }
    auto* line = new OverwriteLineEdit(this);
    if (def.width > 0)
        line->setMaxLength(def.width);
    line->setUpperCase(def.upperCase);
    setShownWidth(line, def.width, def.upperCase);
    return line;
}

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
        pageLayouts_.push_back(form);
    }
    for (std::size_t i = 0; i < fields_.size();) {
        const FieldDef& def = fields_[i].def;
        QFormLayout* page =
            pageLayouts_.at(static_cast<std::size_t>(qBound(0, def.page, pageCount - 1)));
        std::size_t end = i + 1;
        while (end < fields_.size() && fields_[end].def.sameRow)
            ++end;
        addRow(layoutFor(def, page), i, end);
        i = end;
    }
    QWidget* previous = nullptr;
    for (const Field& f : fields_) {
        // A list panel takes the focus through its grid.
        if (f.widget->focusPolicy() == Qt::NoFocus && !f.widget->focusProxy())
            continue;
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

// Consecutive fields of one group share a titled box on their page.
QFormLayout* FieldForm::layoutFor(const FieldDef& def, QFormLayout* page) {
    if (!def.group) {
        group_ = nullptr;
        return page;
    }
    if (group_ && qstrcmp(group_, def.group) == 0)
        return groupLayout_;
    auto* box = new QGroupBox(QString::fromUtf8(def.group), page->parentWidget());
    groupLayout_ = new QFormLayout(box);
    groupLayout_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    page->addRow(box);
    group_ = def.group;
    return groupLayout_;
}

// The fields from first to end share one row: the first one's caption heads
// it, the others' captions stand between them.
void FieldForm::addRow(QFormLayout* form, std::size_t first, std::size_t end) {
    const FieldDef& def = fields_[first].def;
    QWidget* w = fields_[first].widget;
    const bool captioned = isCaptioned(def);
    if (end == first + 1) {
        if (captioned)
            form->addRow(captionFor(def, w, this), w);
        else if (spansRow(def.kind))
            form->addRow(w);
        else
            form->addRow(QString(), w);
        return;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(w);
    for (std::size_t i = first + 1; i < end; ++i) {
        const Field& f = fields_[i];
        if (isCaptioned(f.def))
            row->addWidget(captionFor(f.def, f.widget, this));
        row->addWidget(f.widget);
    }
    row->addStretch();
    if (captioned)
        form->addRow(captionFor(def, w, this), row);
    else
        form->addRow(QString(), row);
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

FieldForm::Field& FieldForm::require(const char* name) const {
    Field* f = const_cast<FieldForm*>(this)->find(name);
    if (!f)
        throw std::logic_error(std::string("The form has no field ") + name);
    return *f;
}

QWidget* FieldForm::widget(const char* name) const {
    return require(name).widget;
}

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
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return {};
}

void FieldForm::setText(const char* name, const QString& text) {
    QWidget* w = widget(name);
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(text);
        line->setCursorPosition(0);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setCurrentIndex(combo->findText(text));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
    }
}

std::optional<Money> FieldForm::money(const char* name) const {
    return Money::parse(text(name));
}

void FieldForm::setMoney(const char* name, Money amount) {
    setText(name, amount.toEdit());
}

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
    return combo ? combo->currentIndex() : -1;
}

void FieldForm::setChoice(const char* name, int index) {
    if (auto* combo = qobject_cast<QComboBox*>(widget(name)))
        combo->setCurrentIndex(index);
}

void FieldForm::setChoices(const char* name, const QStringList& choices) {
    if (auto* combo = qobject_cast<QComboBox*>(widget(name))) {
        combo->clear();
        combo->addItems(choices);
    }
}

void FieldForm::setCheck(const char* name, std::function<QString()> check) {
    require(name).check = std::move(check);
}

void FieldForm::setLeave(const char* name, std::function<void()> leave) {
    require(name).leave = std::move(leave);
}

bool FieldForm::isEditable(const Field& f) const {
    if (isReadOnly(f.def.kind))
        return false;
    if (mode_ == EditMode::Display || f.def.editable == Editable::Never)
        return false;
    if (f.def.editable == Editable::AddOnly && mode_ != EditMode::Add)
        return false;
    return true;
}

bool FieldForm::checkField(const char* name) {
    Field* f = find(name);
    // A field the form has closed for now is one the operator cannot mend.
    if (!f || !f->check || !isEditable(*f) || !f->widget->isEnabled())
        return true;
    QString problem;
    // A check that fails to run marks its field rather than letting the error
    // escape; the operator learns why from the message.
    if (!run([&] { problem = f->check(); }))
        problem = QStringLiteral("Value could not be checked");
    marker_->set(f->widget, problem);
    return problem.isEmpty();
}

bool FieldForm::checkAll() {
    ++suspended_;
    for (const Field& f : fields_)
        checkField(f.def.name);
    --suspended_;
    for (const Field& f : fields_) {
        if (marker_->isMarked(f.widget)) {
            moveFocus(f.widget);
            return false;
        }
    }
    return marker_->count() == 0;
}

void FieldForm::moveFocus(QWidget* target) {
    if (!target)
        return;
    ++suspended_;
    if (tabs_) {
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
    moveFocus(cancel_);
}

void FieldForm::applyMode(EditMode mode) {
    mode_ = mode;
    for (const Field& f : fields_) {
        if (isReadOnly(f.def.kind))
            continue;
        const bool editable = isEditable(f);
        if (mode == EditMode::Display) {
            f.widget->setEnabled(false);
        } else if (auto* line = qobject_cast<QLineEdit*>(f.widget)) {
            line->setReadOnly(!editable);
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

QPushButton* FieldForm::addButton(const QString& caption, const char* name, const char* icon,
                                  std::function<void()> action) {
    QPushButton* b = makeButton(this, caption, name, icon);
    buttons_->insertWidget(buttons_->indexOf(save_), b);
    connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] { run(action); });
    addToEnterNavigation(this, b);
    return b;
}

bool FieldForm::run(const std::function<void()>& work) {
    return runGuarded(ctx_, work);
}

void FieldForm::pickCode(Field& f) {
    if (!f.def.lookup || !ctx_.pickCode || !isEditable(f))
        return;
    std::optional<QString> chosen;
    if (!run([&] { chosen = ctx_.pickCode(f.def.lookup, text(f.def.name), this); }))
        return;
    if (!chosen)
        return;
    setText(f.def.name, *chosen);
    checkField(f.def.name);
}

void FieldForm::pressSave() {
    if (!checkAll())
        return;
    run([this] { save(); });
}

void FieldForm::leaveField(std::size_t index) {
    if (suspended_ > 0)
        return;
    Field& f = fields_[index];
    checkField(f.def.name);
    if (f.leave && isEditable(f))
        f.leave();
}

bool FieldForm::eventFilter(QObject* watched, QEvent* event) {
    const auto it = byWidget_.constFind(static_cast<QWidget*>(watched));
    if (it == byWidget_.constEnd())
        return QDialog::eventFilter(watched, event);
    Field& f = fields_[*it];
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 &&
        f.def.lookup) {
        pickCode(f);
        return true;
    }
    return false;
}
