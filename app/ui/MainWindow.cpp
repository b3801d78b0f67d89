/*
 * Builds the main window from the command and ribbon tables and carries the program from its first
 * show through login to its close. The constructor fills ctx_ with callbacks into this window, and
 * the dialogs reach the status bar, pick lists and linked forms through them. The first showEvent
 * runs firstShow, then firstActivation from the event loop. Menu items and ribbon buttons both end
 * in runCommand, which makes the checks before open chooses a dialog. applyMode shows or hides the
 * functions by the session's real estate mode.
 */
#include "app/ui/MainWindow.h"

#include "app/CrashReport.h"
#include "app/ShellPreferences.h"
#include "app/ui/AboutWindow.h"
#include "app/ui/FormOpeners.h"
#include "app/ui/KeyboardStatus.h"
#include "app/ui/TodoPanel.h"
#include "data/DateUtil.h"
#include "data/ModuleCodes.h"
#include "data/Session.h"
#include "masters/ControlAccounts.h"
#include "masters/ui/PickLists.h"
#include "processes/ui/ProgramDateDialog.h"
#include "security/ui/AccessVerifier.h"
#include "security/ui/ModuleAccessDialog.h"
#include "security/ui/UsersDialog.h"
#include "shell/CompanyName.h"
#include "shell/ui/BackupDialog.h"
#include "shell/ui/CompanyNameDialog.h"
#include "shell/ui/PreferencesDialog.h"
#include "ui/Guarded.h"
#include "ui/LookupDialog.h"
#include "ui/MessageService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kSkyBlue = "background-color: #87ceeb; color: black; padding: 1px 6px;";

QString text(const char* s) {
    return QString::fromUtf8(s);
}

// A command with neither flag shows in both modes. With realEstate set it shows only in real
// estate mode, with accounting set only outside it, and with both set it never shows.
bool shownInMode(const Command& c, bool realEstate) {
    return !(c.realEstate && !realEstate) && !(c.accounting && realEstate);
}

// A menu with nothing to offer in this mode disappears with its title.
bool showMenuIfAnyItem(QAction* menuAction) {
    // Submenus are settled first, because the recursion sets the visibility that the next test
    // reads. Separators do not count, so a menu left with nothing but separators is hidden.
    bool any = false;
    for (QAction* a : menuAction->menu()->actions()) {
        if (a->menu())
            showMenuIfAnyItem(a);
        any = any || (a->isVisible() && !a->isSeparator());
    }
    menuAction->setVisible(any);
    return any;
}

template <class Dialog, class... Args>
void runModal(Args&&... args) {
    Dialog dialog(std::forward<Args>(args)...);
    dialog.exec();
}

}  // namespace

MainWindow::MainWindow(Session& session, MessageService& messages, QWidget* parent)
    : QMainWindow(parent), session_(session), messages_(messages), ctx_{session, messages, {}, {},
                                                                        {},      {},       {}, {},
                                                                        {},      {},       {}} {
    ctx_.checkAccess = [this](qint64 module) { return verifyAccess(ctx_, module); };
    ctx_.setStatusText = [this](const QString& t) { statusPanel_->setText(t); };
    ctx_.refreshUserStatus = [this] { refreshUserStatus(); };
    ctx_.refreshProgramDate = [this] { refreshProgramDate(); };
    ctx_.showProgress = [this](int percent) { showProgress(percent); };
    ctx_.pickCode = [this](int list, const QString& start, QWidget* parent) {
        return chooseFromLookup(ctx_, static_cast<LookupList>(list), start, parent);
    };
    ctx_.pickList = [this](LookupList list) { return readPickList(session_.db(), list); };
    // A caller without a window of its own gets the main window as the parent.
    ctx_.openLinked = [this](qint64 module, qint64 record, QWidget* parent) {
        return openLinkedForm(ctx_, module, record, parent ? parent : this);
    };
    ctx_.reportError = [](const QString& message, const QString& detail) {
        crash_report::appendHandledError(message, detail);
    };
    ctx_.reportCrash = [](const QString& message, const std::exception* thrown) {
        return crash_report::operatorMessage(message,
                                             crash_report::writeException(message, thrown));
    };
    setWindowTitle(QStringLiteral("QUILL Property"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("go-home")));
    setMinimumSize(800, 600);
    buildMenus();
    buildRibbon();
    buildStatusBar();
    // The tables both read and write the status panel's text, hence two callbacks. The panel must
    // already exist, so this follows buildStatusBar.
    session_.tables().setStatusPanel([this] { return statusPanel_->text(); },
                                     [this](const QString& t) { statusPanel_->setText(t); });
    todo_ = new TodoPanel(ctx_, this);
    todo_->hide();
    setCentralWidget(todo_);
    // The face of the mode from the start, so the login is not shown over
    // functions the installation does not offer.
    applyMode();
}

MainWindow::~MainWindow() {
    // The session is only referenced and outlives this window. Its callbacks capture this, so they
    // are cleared before the window goes.
    session_.tables().setStatusPanel({}, {});
}

void MainWindow::setStartupWindow(AboutWindow* window) {
    startupWindow_ = window;
}

void MainWindow::buildMenus() {
    // The actions keep the address of each table entry, as the key in actions_ and in the lambda,
    // so the table must stay in place as long as the window lives. A command without a menu name
    // gets no item, but a ribbon button can still run it.
    for (const Command& c : commandTable()) {
        if (!*c.menu)
            continue;
        const QString title = text(c.menu);
        QMenu* parentMenu = menus_.value(title);
        if (!parentMenu) {
            parentMenu = menuBar()->addMenu(title);
            menus_.insert(title, parentMenu);
        }
        QMenu* target = parentMenu;
        if (*c.submenu) {
            // Menus are keyed by title and submenus by title and name, so submenu B of menu A is
            // found under "A/B". Equal submenu names under different menus stay apart, and the
            // first command that names a menu creates it.
            const QString key = title + QLatin1Char('/') + text(c.submenu);
            target = menus_.value(key);
            if (!target) {
                target = parentMenu->addMenu(text(c.submenu));
                menus_.insert(key, target);
            }
        }
        if (c.separatorBefore)
            target->addSeparator();
        QAction* action = target->addAction(text(c.caption));
        actions_.insert(&c, action);
        connect(action, &QAction::triggered, this, [this, &c] { runCommand(c); });
    }
}

void MainWindow::buildRibbon() {
    auto* bar = new QToolBar(QStringLiteral("Ribbon"), this);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, bar);
    QWidget* groupWidget = nullptr;
    QHBoxLayout* buttons = nullptr;
    QString current;
    for (const RibbonButton& b : ribbonButtons()) {
        const QString group = text(b.group);
        // A new group starts whenever the name differs from the previous button's, so the buttons
        // of one group must stand together in the table. A name that came back later would start a
        // second group and replace the first in ribbonGroups_.
        if (group != current) {
            current = group;
            groupWidget = new QWidget(bar);
            auto* column = new QVBoxLayout(groupWidget);
            column->setContentsMargins(2, 2, 2, 2);
            column->setSpacing(0);
            buttons = new QHBoxLayout;
            buttons->setSpacing(0);
            column->addLayout(buttons);
            auto* caption = new QLabel(group, groupWidget);
            // applyMode finds the caption by this object name when it changes the text.
            caption->setObjectName(QStringLiteral("ribbonCaption"));
            caption->setAlignment(Qt::AlignCenter);
            caption->setStyleSheet(QStringLiteral("color: palette(mid);"));
            column->addWidget(caption);
            bar->addWidget(groupWidget);
            bar->addSeparator();
            ribbonGroups_.insert(group, groupWidget);
        }
        auto* button = new QToolButton(groupWidget);
        button->setText(text(b.caption));
        button->setIcon(QIcon::fromTheme(text(b.icon)));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        buttons->addWidget(button);
        // The group and caption together must be unique, since a repeated key would replace the
        // earlier button in the lookup.
        ribbonButtons_.insert(group + QLatin1Char('/') + text(b.caption), button);
        connect(button, &QToolButton::clicked, this, [this, &b] { runRibbonButton(b); });
    }
}

void MainWindow::buildStatusBar() {
    statusPanel_ = new QLabel(this);
    statusPanel_->setStyleSheet(text(kSkyBlue));
    datePanel_ = new QLabel(this);
    datePanel_->setStyleSheet(text(kSkyBlue));
    datePanel_->setAlignment(Qt::AlignCenter);
    // Measured from a sample text in the panel's own font, so the panel does not shrink while it
    // is empty.
    datePanel_->setMinimumWidth(
        datePanel_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")));
    keyboardPanel_ = new KeyboardStatus(this);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setMaximumWidth(progress_->fontMetrics().averageCharWidth() * 30);
    progress_->hide();
    // The stretch of 1 gives the status text the spare width. The permanent panels sit at the
    // right and are not covered by temporary messages.
    statusBar()->addWidget(statusPanel_, 1);
    statusBar()->addWidget(progress_);
    statusBar()->addPermanentWidget(datePanel_);
    statusBar()->addPermanentWidget(keyboardPanel_);
}

QToolButton* MainWindow::ribbonButton(const QString& group, const QString& caption) const {
    // Null when no button has this group and caption. Both are matched as the table spells them,
    // including any ampersand.
    return ribbonButtons_.value(group + QLatin1Char('/') + caption);
}

QString MainWindow::statusText() const {
    return statusPanel_->text();
}

QString MainWindow::programDateText() const {
    return datePanel_->text();
}

bool MainWindow::progressVisible() const {
    return progress_->isVisible();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window gets further show events when it is hidden and shown again; the start-up must run
    // only on the first.
    if (shown_)
        return;
    shown_ = true;
    // The result is not used: after an error in firstShow the activation is still queued.
    runGuarded(ctx_, [this] { firstShow(); });
    // The zero timer lets this show event finish first, so the login comes up over a window that
    // is already showing.
    QTimer::singleShot(0, this, [this] {
        // A start-up that cannot finish ends the program with its message shown.
        if (!runGuarded(ctx_, [this] { firstActivation(); })) {
            emit firstActivationFinished(false);
            endProgram();
        }
    });
}

void MainWindow::firstShow() {
    if (startupWindow_)
        startupWindow_->close();
    if (const QScreen* screen = this->screen()) {
        // Most of the screen: the ribbon and the to-do columns want the width.
        const QRect area = screen->availableGeometry();
        // Multiplying before dividing matters in integers, as 19 / 20 alone would be 0. An
        // available area of 1920 by 1040 gives 1824 by 988.
        resize(area.width() * 19 / 20, area.height() * 19 / 20);
        move(area.center() - rect().center());
    }
    crash_report::setCaptions(
        QStringLiteral("QUILL ") + session_.state().modeName(),
        QStringLiteral("QUILL ") + session_.state().modeName() + QStringLiteral(" - Error Report"));
    TableUse prefer(session_.tables(), QStringLiteral("prefer"));
    if (!isCompanyNameSet(session_.db()))
        runModal<CompanyNameDialog>(ctx_, this);
}

void MainWindow::firstActivation() {
    // Takes the preferences into the session, brings the window's texts up to date, then asks for
    // login and program date in that order. The signal with true is the last step, so a listener
    // finds everything in place.
    ShellPreferences prefs;
    {
        // The inner block ends the use of the table before the login and date dialogs open.
        TableUse prefer(session_.tables(), QStringLiteral("prefer"));
        prefs = ShellPreferences::read(session_.db());
    }
    ProgramState& state = session_.state();
    // Whichever test holds, the session ends up with the stored name.
    if (state.companyName.isEmpty() || prefs.companyName != state.companyName)
        state.companyName = prefs.companyName;
    // Visibility is set before refreshProgramDate, which reloads the list only when it is visible.
    todo_->setVisible(prefs.showTodo);
    setWindowTitle(mainWindowCaption(state.modeName(), state.version, state.companyName));
    refreshUserStatus();
    refreshProgramDate();
    // Lets the new caption and panels be painted before the login takes over.
    QApplication::processEvents();
    if (!startupLogin(ctx_)) {
        emit firstActivationFinished(false);
        endProgram();
        // Leaves normally rather than by an error, so the guard in showEvent does not report the
        // end a second time.
        return;
    }
    runModal<ProgramDateDialog>(ctx_, true, this);
    applyMode();
    // Set before the signal, so that a listener asking started() already gets true.
    activated_ = true;
    emit firstActivationFinished(true);
}

void MainWindow::applyMode() {
    const bool realEstate = session_.state().realEstateMode;
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        it.value()->setVisible(shownInMode(*it.key(), realEstate));
    }
    // Must follow the loop above, since a menu's visibility is worked out from its items.
    for (QAction* top : menuBar()->actions())
        showMenuIfAnyItem(top);
    for (const RibbonButton& b : ribbonButtons()) {
        // A button whose target has no command counts as not accounting and stays in both modes,
        // unless its target is Properties, which is tested directly.
        const Command* c = findCommand(b.target);
        const bool accountingOnly = c && c->accounting;
        const bool realEstateOnly = b.target == CommandTarget::Properties;
        ribbonButton(text(b.group), text(b.caption))
            ->setVisible(!(accountingOnly && realEstate) && !(realEstateOnly && !realEstate));
    }
    ribbonGroups_.value(QStringLiteral("Debtors"))->setVisible(!realEstate);
    ribbonGroups_.value(QStringLiteral("Accounts"))->setVisible(!realEstate);
    // Only the visible caption changes to "Manage"; the group keeps its key "Clients" in the
    // lookups.
    ribbonGroups_.value(QStringLiteral("Clients"))
        ->findChild<QLabel*>(QStringLiteral("ribbonCaption"))
        ->setText(realEstate ? QStringLiteral("Manage") : QStringLiteral("Clients"));
}

void MainWindow::runRibbonButton(const RibbonButton& button) {
    // A button with no target, or one whose target and module match no command, does nothing when
    // clicked.
    if (button.target == CommandTarget::Nothing)
        return;
    if (const Command* c = findCommand(button.target, button.module))
        runCommand(*c);
}

// Whatever a command or the form it opens meets is shown as a message;
// nothing escapes into the event loop.
void MainWindow::runCommand(const Command& c) {
    runGuarded(ctx_, [this, &c] {
        // Exit and the to-do toggle leave before the general checks; toggleTodo asks for its own
        // module access when it shows the list.
        switch (c.target) {
            case CommandTarget::Exit:
                close();
                return;
            case CommandTarget::ToggleTodo:
                toggleTodo();
                return;
            case CommandTarget::Nothing:
                return;
            default:
                break;
        }
        // The control account comes before the access check, so a missing account is reported
        // without asking for access.
        if (!controlAccountExists(session_.db(), c.account)) {
            messages_.warning(missingControlAccountMessage(c.account));
            return;
        }
        // Module 0 marks a command that needs no access check.
        if (c.module != 0 && !ctx_.allowed(c.module))
            return;
        open(c);
    });
}

void MainWindow::open(const Command& c) {
    switch (c.target) {
        case CommandTarget::Backup:
        case CommandTarget::Restore: {
            const bool restore = c.target == CommandTarget::Restore;
            BackupDialog dialog(
                ctx_, restore ? backup::Direction::Restore : backup::Direction::Backup, this);
            dialog.exec();
            // The to-do list shows what the restored files hold.
            if (dialog.restored() && todo_->isVisible())
                todo_->reload();
            // Users vouched for in the restore are sealed anew: whoever works on
            // must log in as one of them.
            if (dialog.restored() && ctx_.session.state().login.userRecord < 0 &&
                !startupLogin(ctx_)) {
                close();
            }
            break;
        }
        case CommandTarget::Preferences:
            runModal<PreferencesDialog>(ctx_, this);
            break;
        case CommandTarget::ProgramDate:
            runModal<ProgramDateDialog>(ctx_, false, this);
            break;
        case CommandTarget::Users:
            runModal<UsersDialog>(ctx_, this);
            break;
        case CommandTarget::ModuleAccess:
            runModal<ModuleAccessDialog>(ctx_, this);
            break;
        case CommandTarget::LoginNewUser:
            loginNewUser(ctx_);
            break;
        case CommandTarget::About:
            showAbout();
            break;
        default:
            // Its checks have run; say so rather than leave the operator guessing.
            if (!openCommandForm(ctx_, c, this))
                ctx_.setStatusText(notAvailableText(c));
            break;
    }
}

QString MainWindow::notAvailableText(const Command& c) {
    // Drops the shortcut marks, so a caption "&Print" is reported as "Print". A caption with
    // nothing else in it gets the general wording.
    const QString caption = QString::fromLatin1(c.caption).remove(QLatin1Char('&'));
    return caption.isEmpty() ? QStringLiteral("This command is not available yet")
                             : QStringLiteral("\"%1\" is not available yet").arg(caption);
}

void MainWindow::toggleTodo() {
    // Hiding needs no access check, only showing does. The reload comes before show, so that old
    // rows do not appear first.
    if (todo_->isVisible()) {
        todo_->hide();
        return;
    }
    if (!ctx_.allowed(module::kToggleToDoDisplay))
        return;
    todo_->reload();
    todo_->show();
}

void MainWindow::showAbout() {
    // Declared outside the block so that the table use ends before the modal window opens.
    QString name;
    {
        TableUse prefer(session_.tables(), QStringLiteral("prefer"));
        name = ShellPreferences::read(session_.db()).companyName.trimmed();
    }
    AboutWindow about(AboutWindow::Use::About, session_.state().version,
                      session_.state().modeName(), this);
    about.setMessage(name);
    about.exec();
}

void MainWindow::refreshUserStatus() {
    statusPanel_->setText(
        readyStatusText(session_.state().dataDirectory, session_.state().login.userName));
}

void MainWindow::refreshProgramDate() {
    datePanel_->setText(displayDate(session_.state().programDate));
    // Days due and the row colours count from the program date.
    if (todo_->isVisible())
        todo_->reload();
}

void MainWindow::showProgress(int percent) {
    // A negative percentage hides the bar, while 0 shows it empty. The event pass below repaints
    // it during a long run but holds back clicks and keys, so they cannot start another command in
    // the middle.
    progress_->setVisible(percent >= 0);
    if (percent >= 0)
        progress_->setValue(percent);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::endProgram() {
    // Tells closeEvent to skip its question, as the program is ending whether or not the operator
    // agrees.
    ending_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!ending_ && !messages_.confirm(QStringLiteral("Are you sure you want to exit?"))) {
        // Ignoring the event keeps the window open. The table call below is reached only once the
        // close goes ahead, so a refusal leaves the to-do table as it was.
        event->ignore();
        return;
    }
    session_.tables().openOrCloseTables(QStringLiteral("todolist"), false);
    event->accept();
}
