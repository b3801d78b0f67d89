#include "security/ui/UsersDialog.h"

#include "data/Session.h"
#include "security/UserRules.h"
#include "security/ui/UserTableModel.h"
#include "ui/AppContext.h"
#include "ui/EnterNavigation.h"
#include "ui/FieldEvents.h"
#include "ui/FieldMarker.h"
#include "ui/Guarded.h"
#include "ui/MessageService.h"
#include "ui/OverwriteLineEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

OverwriteLineEdit* passwordField(QWidget* parent, const QString& name) {
    auto* field = new OverwriteLineEdit(parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(kPasswordLength);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return field;
}

QPushButton* button(QWidget* parent, const QString& caption, const QString& name,
                    const QString& icon) {
    auto* b = new QPushButton(QIcon::fromTheme(icon), caption, parent);
    b->setObjectName(name);
    // Enter moves between fields here; it must never press a button by default.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

UsersDialog::UsersDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      usersTable_(ctx.session.tables(), QStringLiteral("mnpsmain")),
      store_(ctx.session.db()) {
    setWindowTitle(QStringLiteral("Manage User Names and Passwords"));
    buildForm();
    wireFields();
    chainTabOrder();
    installEnterNavigation(this);
    reload(0);
    cancelEdit();
}

QWidget* UsersDialog::buildGrid() {
    model_ = new UserTableModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("usersGrid"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(UserTableModel::NameColumn,
                                                    QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(UserTableModel::AccessColumn,
                                                    QHeaderView::ResizeToContents);
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this,
            [this] { runGuarded(ctx_, [this] { startChange(); }); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showCurrent(); });
    return grid_;
}

QGroupBox* UsersDialog::buildNameGroup() {
    auto* group = new QGroupBox(QStringLiteral("Name"), this);
    auto* form = new QFormLayout(group);
    existingName_ = new QLineEdit(group);
    existingName_->setObjectName(QStringLiteral("existingName"));
    existingName_->setReadOnly(true);
    existingName_->setFocusPolicy(Qt::NoFocus);
    newName_ = new OverwriteLineEdit(group);
    newName_->setObjectName(QStringLiteral("newName"));
    newName_->setMaxLength(kUserNameLength);
    form->addRow(QStringLiteral("Existing:"), existingName_);
    form->addRow(QStringLiteral("&New:"), newName_);
    return group;
}

QGroupBox* UsersDialog::buildPasswordGroup() {
    auto* group = new QGroupBox(QStringLiteral("Password"), this);
    auto* form = new QFormLayout(group);
    existingPassword_ = passwordField(group, QStringLiteral("existingPassword"));
    newPassword_ = passwordField(group, QStringLiteral("newPassword"));
    verify_ = passwordField(group, QStringLiteral("verifyPassword"));
    form->addRow(QStringLiteral("&Existing:"), existingPassword_);
    form->addRow(QStringLiteral("Ne&w:"), newPassword_);
    form->addRow(QStringLiteral("Ve&rify:"), verify_);
    return group;
}

QWidget* UsersDialog::buildLevelRow() {
    auto* row = new QWidget(this);
    auto* form = new QFormLayout(row);
    form->setContentsMargins(0, 0, 0, 0);
    access_ = new OverwriteLineEdit(row);
    access_->setObjectName(QStringLiteral("accessLevel"));
    access_->setMaxLength(1);
    access_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), access_));
    access_->setSelectAllOnEntry(true);
    override_ = new QCheckBox(QStringLiteral("&Override:"), row);
    override_->setObjectName(QStringLiteral("override"));
    override_->setLayoutDirection(Qt::RightToLeft);
    form->addRow(QStringLiteral("&Access Level:"), access_);
    form->addRow(QString(), override_);
    return row;
}

QWidget* UsersDialog::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    save_ = button(row, QStringLiteral("Sa&ve"), QStringLiteral("save"),
                   QStringLiteral("document-save"));
    cancel_ = button(row, QStringLiteral("&Cancel"), QStringLiteral("cancel"),
                     QStringLiteral("edit-undo"));
    close_ = button(row, QStringLiteral("Close"), QStringLiteral("close"),
                    QStringLiteral("window-close"));
    layout->addStretch();
    layout->addWidget(save_);
    layout->addWidget(cancel_);
    layout->addWidget(close_);
    connect(save_, &QPushButton::clicked, this, [this] { runGuarded(ctx_, [this] { save(); }); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelEdit(); });
    connect(close_, &QPushButton::clicked, this, [this] { closeDialog(); });
    return row;
}

void UsersDialog::buildForm() {
    auto* fields = new QVBoxLayout;
    fields->addWidget(buildNameGroup());
    fields->addWidget(buildPasswordGroup());
    fields->addWidget(buildLevelRow());
    fields->addStretch();

    auto* body = new QHBoxLayout;
    body->addWidget(buildGrid(), 1);
    body->addLayout(fields);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QStringLiteral("INS=Add  ENTER/DBLCLICK=Change  DEL=Delete")));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buildButtons());
    layout->addWidget(status);

    marker_ = new FieldMarker(this);
    connect(marker_, &FieldMarker::countChanged, this, [this] { updateButtons(); });
}

void UsersDialog::wireFields() {
    onLeave(newName_, [this] { leaveNewName(); });
    onLeave(existingPassword_, [this] { leaveExistingPassword(); });
    onLeave(newPassword_, [this] {
        if (leaveChecksApply(newPassword_))
            marker_->set(newPassword_, blankProblem(newPassword_->text()));
    });
    onLeave(verify_, [this] {
        if (leaveChecksApply(verify_)) {
            marker_->set(verify_, verifyProblem(newPassword_->text(), verify_->text()));
        }
    });
    onLeave(access_, [this] { leaveAccessLevel(); });
}

void UsersDialog::chainTabOrder() {
    const QList<QWidget*> order = {grid_,   newName_, existingPassword_, newPassword_,
                                   verify_, access_,  override_,         save_,
                                   cancel_, close_};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void UsersDialog::reload(qint64 focusRecord) {
    model_->setUsers(store_.users());
    const int row = std::max(0, model_->rowOf(focusRecord));
    if (model_->rowCount() > 0)
        grid_->selectRow(row);
    showCurrent();
}

void UsersDialog::showCurrent() {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid()) {
        existingName_->clear();
        if (!isEditing())
            access_->clear();
        return;
    }
    const UserRow& user = model_->user(current.row());
    existingName_->setText(user.name);
    if (!isEditing())
        access_->setText(QString::number(user.access));
}

bool UsersDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_ || event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
        case Qt::Key_Insert:
            runGuarded(ctx_, [this] { startAdd(); });
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            runGuarded(ctx_, [this] { startChange(); });
            return true;
        case Qt::Key_Delete:
            runGuarded(ctx_, [this] { deleteCurrent(); });
            return true;
        default:
            return false;
    }
}

void UsersDialog::startAdd() {
    if (isEditing())
        return;
    QScopedValueRollback<bool> guard(movingFocus_, true);
    editing_ = Editing::Adding;
    editRecord_ = 0;
    // A new user has no existing password to verify.
    verified_ = true;
    grid_->selectRow(model_->appendPending());
    for (QWidget* field :
         std::initializer_list<QWidget*>{newName_, newPassword_, verify_, access_, override_}) {
        field->setEnabled(true);
    }
    newName_->setText(QStringLiteral("<New>"));
    access_->setText(QString::number(kHighestAccessLevel));
    override_->setChecked(false);
    existingPassword_->setEnabled(false);
    grid_->setEnabled(false);
    updateButtons();
    newName_->setSelectAllOnEntry(true);
    newName_->setFocus();
    newName_->selectAll();
}

void UsersDialog::startChange() {
    const QModelIndex current = grid_->currentIndex();
    if (isEditing() || !current.isValid())
        return;
    const UserRow user = model_->user(current.row());
    if (user.record <= 0)
        return;
    QScopedValueRollback<bool> guard(movingFocus_, true);
    editing_ = Editing::Changing;
    editRecord_ = user.record;
    shownUser_ = user;
    verified_ = false;
    attempts_.reset();
    newName_->setEnabled(true);
    newName_->setText(user.name);
    access_->setText(QString::number(user.access));
    override_->setChecked(user.override);
    grid_->setEnabled(false);
    updateButtons();
    newName_->setSelectAllOnEntry(false);
    newName_->setFocus();
}

void UsersDialog::deleteCurrent() {
    const QModelIndex current = grid_->currentIndex();
    if (isEditing() || !current.isValid())
        return;
    const qint64 record = model_->user(current.row()).record;
    if (record <= 0)
        return;
    if (!ctx_.messages.confirm(QStringLiteral("Are you sure you want to delete this user?")))
        return;
    store_.remove(record);
    reload(0);
    if (model_->rowCount() > 0)
        grid_->selectRow(std::min(current.row(), model_->rowCount() - 1));
}

bool UsersDialog::leaveChecksApply(QWidget* field) const {
    return isEditing() && !movingFocus_ && field->isEnabled();
}

void UsersDialog::leaveNewName() {
    if (!leaveChecksApply(newName_))
        return;
    const QString blank = blankProblem(newName_->text());
    marker_->set(newName_, blank);
    if (!blank.isEmpty())
        return;
    const QString problem = store_.nameProblem(newName_->text(), changingRecord());
    marker_->set(newName_, problem);
    if (!problem.isEmpty()) {
        ctx_.messages.error(problem);
        moveFocus(newName_);
        return;
    }
    if (editing_ == Editing::Changing && !verified_) {
        existingPassword_->setEnabled(true);
        moveFocus(existingPassword_);
    } else {
        moveFocus(newPassword_);
    }
}

void UsersDialog::leaveExistingPassword() {
    if (!leaveChecksApply(existingPassword_) || editing_ != Editing::Changing)
        return;
    const QString blank = blankProblem(existingPassword_->text());
    marker_->set(existingPassword_, blank);
    if (!blank.isEmpty())
        return;
    const QString problem =
        attempts_.attempt(store_.passwordMatches(editRecord_, existingPassword_->text()));
    if (problem.isEmpty()) {
        acceptExistingPassword();
        return;
    }
    existingPassword_->clear();
    ctx_.messages.error(problem);
    if (attempts_.exhausted()) {
        cancelEdit();
    } else {
        moveFocus(existingPassword_);
    }
}

void UsersDialog::acceptExistingPassword() {
    verified_ = true;
    for (QWidget* field :
         std::initializer_list<QWidget*>{newPassword_, verify_, access_, override_}) {
        field->setEnabled(true);
    }
    if (const auto user = store_.user(editRecord_)) {
        shownUser_ = *user;
        access_->setText(QString::number(user->access));
        override_->setChecked(user->override);
    }
    // Once typed correctly the password has done its work; keeping the field
    // closed stops a later edit from undoing the verification.
    existingPassword_->setEnabled(false);
    updateButtons();
    moveFocus(newPassword_);
}

void UsersDialog::leaveAccessLevel() {
    if (!leaveChecksApply(access_))
        return;
    if (access_->text().trimmed().isEmpty())
        access_->setText(QString::number(kHighestAccessLevel));
}

void UsersDialog::moveFocus(QWidget* field) {
    QScopedValueRollback<bool> guard(movingFocus_, true);
    field->setFocus();
}

UserEntry UsersDialog::entry() const {
    return UserEntry{newName_->text(), newPassword_->text(), verify_->text(), access_->text(),
                     override_->isChecked()};
}

std::optional<qint64> UsersDialog::changingRecord() const {
    if (editing_ == Editing::Changing)
        return editRecord_;
    return std::nullopt;
}

// Saving without having visited every field still runs each field's check,
// so an untouched blank password is never stored.
bool UsersDialog::markEntryProblems() {
    const UserEntry typed = entry();
    const std::pair<QWidget*, QString> checks[] = {
        {newName_, store_.nameProblem(typed.name, changingRecord())},
        {newPassword_, blankProblem(typed.newPassword)},
        {verify_, verifyProblem(typed.newPassword, typed.verify)}};
    for (const auto& [field, problem] : checks) {
        if (problem.isEmpty())
            continue;
        marker_->set(field, problem);
        ctx_.messages.error(problem);
        moveFocus(field);
        return true;
    }
    return false;
}

void UsersDialog::save() {
    if (!isEditing() || !verified_ || markEntryProblems())
        return;
    if (access_->text().trimmed().isEmpty())
        access_->setText(QString::number(kHighestAccessLevel));
    qint64 record = editRecord_;
    if (editing_ == Editing::Adding) {
        record = store_.add(entry());
    } else {
        store_.change(shownUser_, entry());
    }
    cancelEdit();
    reload(record);
}

void UsersDialog::cancelEdit() {
    QScopedValueRollback<bool> guard(movingFocus_, true);
    const bool wasAdding = editing_ == Editing::Adding;
    editing_ = Editing::None;
    editRecord_ = 0;
    verified_ = false;
    grid_->setEnabled(true);
    grid_->setFocus();
    if (wasAdding)
        model_->removePending();
    for (OverwriteLineEdit* field : {newName_, existingPassword_, newPassword_, verify_, access_}) {
        field->clear();
        field->setEnabled(false);
    }
    override_->setChecked(false);
    override_->setEnabled(false);
    marker_->clearAll();
    updateButtons();
    showCurrent();
}

void UsersDialog::closeDialog() {
    cancelEdit();
    QDialog::reject();
}

void UsersDialog::reject() {
    if (isEditing()) {
        cancelEdit();
        return;
    }
    QDialog::reject();
}

void UsersDialog::closeEvent(QCloseEvent* event) {
    cancelEdit();
    QDialog::closeEvent(event);
}

void UsersDialog::updateButtons() {
    cancel_->setEnabled(isEditing());
    save_->setEnabled(isEditing() && verified_ && marker_->count() == 0);
}
