/*
 * Checks the main window from its first activation to its exit: the start-up dialogs, the access
 * checks ahead of each command, the handling of errors, and the two modes with their different
 * menus. A test builds the window on the fixture's session, lets start() walk the start-up
 * dialogs, and then often replaces checkAccess in the window's context to record or refuse
 * requests. Commands are run directly, and their outcome is read from the collected messages, the
 * status bar or the visible widgets.
 */
#include "ModalDriver.h"
#include "UiFixture.h"
#include "app/CrashReport.h"
#include "app/ui/MainWindow.h"
#include "app/ui/TodoPanel.h"
#include "data/DateUtil.h"
#include "data/DbError.h"
#include "data/ModuleCodes.h"
#include "data/Refusal.h"
#include "processes/ui/ProgramDateDialog.h"
#include "reports/ReportPreparation.h"
#include "shell/ui/CompanyNameDialog.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <csignal>
#include <stdexcept>

namespace {

class MainWindowTest : public UiFixture {
  protected:
    // Shows the window and walks its first activation: the company name is
    // left for later and the program date is selected as offered.
    void start(MainWindow& window) {
        // The driver has to exist before the window is shown, because the dialogs open during the
        // first activation and would otherwise wait for input.
        ModalDriver driver([this](QDialog* dialog) {
            seen << dialog->windowTitle();
            if (qobject_cast<CompanyNameDialog*>(dialog))
                dialog->reject();
            if (auto* date = qobject_cast<ProgramDateDialog*>(dialog))
                date->confirmButton()->click();
        });
        // The spy is connected before show(), so the signal cannot be missed. Its argument tells
        // whether the start-up succeeded.
        QSignalSpy finished(&window, &MainWindow::firstActivationFinished);
        window.show();
        // A failed assertion here leaves only start(), not the test that called it.
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_TRUE(finished.at(0).at(0).toBool());
    }

    QStringList seen;
};

TEST_F(MainWindowTest, FirstActivationFinishesTheStartUpAndExitAsks) {
    MainWindow window(session(), messages());
    start(window);
    EXPECT_EQ(seen, (QStringList{"Set Company Name", "Select Program Date"}));
    EXPECT_EQ(window.windowTitle(), "QUILL Property Accounting 2017.3.00 - YOUR COMPANY NAME");
    EXPECT_EQ(window.statusText(), "Ready (" + dataDir().toUpper() + "). Current User: Unknown");
    EXPECT_EQ(window.programDateText(), displayDate(session().state().programDate));
    EXPECT_TRUE(window.todoPanel()->isVisible());
    // Outside real estate mode the Properties menu and its ribbon button are hidden, not removed,
    // so they can still be looked up.
    EXPECT_FALSE(window.menu("&Properties")->menuAction()->isVisible());
    EXPECT_TRUE(window.menu("&Debtors")->menuAction()->isVisible());
    EXPECT_FALSE(window.ribbonButton("Clients", "Properties")->isVisible());

    // The first close is turned down at the question and the window stays. Only after a Yes has
    // been set up does the second close go through.
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(messages().questions.last(), "Are you sure you want to exit?");
    messages().answer(Answer::Yes);
    window.close();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, EveryGuardedCommandRunsItsModuleCheck) {
    MainWindow window(session(), messages());
    start(window);
    QList<qint64> modules;
    // Replaced after start(), so checks made during the start-up are not recorded. Refusing each
    // request keeps the commands from opening forms that would block the loop.
    window.context().checkAccess = [&modules](qint64 m) {
        modules << m;
        return false;
    };
    for (const Command& c : commandTable()) {
        // Commands with module 0 have no check to look for, and the to-do toggle asks only in one
        // direction, which has its own test below.
        if (c.module == 0 || c.target == CommandTarget::ToggleTodo)
            continue;
        SCOPED_TRACE(c.caption);
        modules.clear();
        window.runCommand(c);
        // Comparing the whole list proves that the command asks exactly once and with its own
        // module number.
        EXPECT_EQ(modules, QList<qint64>{c.module});
    }
    EXPECT_TRUE(messages().shown.empty());
}

TEST_F(MainWindowTest, ACommandWithoutItsFormSaysSoInTheStatusBar) {
    MainWindow window(session(), messages());
    start(window);
    // Access is granted so that the command gets past the check and reaches the search for its
    // form.
    window.context().checkAccess = [](qint64) { return true; };
    // A report command whose code no report answers.
    const Command orphan{"&Clients", "Print &Reports", "&Nowhere", 1, CommandTarget::Report};
    window.runCommand(orphan);
    // The status text shows the caption without its mnemonic sign.
    EXPECT_EQ(window.statusText(), QStringLiteral("\"Nowhere\" is not available yet"));
    EXPECT_TRUE(messages().shown.empty());
}

TEST_F(MainWindowTest, ControlAccountIsCheckedBeforeTheModule) {
    MainWindow window(session(), messages());
    start(window);
    // Without these accounts the commands below must stop early, each with the message for the
    // control account it needs.
    db().execute("DELETE FROM account WHERE actype IN ('DR', 'CL')");
    QList<qint64> modules;
    window.context().checkAccess = [&modules](qint64 m) {
        modules << m;
        return true;
    };
    struct Case {
        CommandTarget target;
        const char* message;
    };
    const std::vector<Case> cases = {
        {CommandTarget::Bills, "Account type for 'Debtors' Control' not found"},
        {CommandTarget::InterestCharges, "Account type for 'Debtors' Control' not found"},
        {CommandTarget::ClientTransactions, "Account type for 'Client Control' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        window.runCommand(*findCommand(c.target));
        EXPECT_EQ(messages().last(), QString::fromLatin1(c.message));
    }
    // The check would have granted access, so an empty list shows that it was never asked.
    EXPECT_TRUE(modules.isEmpty());
}

// Kept out of line so that the function has a stack frame of its own, as its name is looked for in
// the error report.
[[noreturn]] [[gnu::noinline]] void failDeepInsideTheCommand() {
    throw std::logic_error("The form table has no row 7");
}

// Whatever a command meets is shown as a message and never escapes into the
// event loop. A refusal is only shown; a failure of the store also leaves its
// statement in the error report; any other error is a fault of the program,
// written to the error report with the stack where it was thrown.
TEST_F(MainWindowTest, ACommandThatMeetsAnErrorShowsItAndReportsOnlyFailures) {
    QTemporaryDir reportDir;
    ASSERT_TRUE(reportDir.isValid());
    crash_report::install(reportDir.path(), QStringLiteral("2017.3.00"));
    // The signals go back to their default action after the install, so a real crash during the
    // test ends the run in the usual way.
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS})
        std::signal(sig, SIG_DFL);
    const QString reportPath = reportDir.filePath(QStringLiteral("ERROR.LST"));
    // A missing report reads as an empty string, which is what the refusal case expects.
    const auto report = [&] {
        QFile file(reportPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    MainWindow window(session(), messages());
    start(window);
    struct Case {
        const char* name;
        std::function<bool(qint64)> check;
        std::vector<const char*> reported;  // what the error report holds afterwards
    };
    // The errors are thrown from the access check, so they arise in the middle of a running
    // command without any real form or damaged store.
    const std::vector<Case> cases = {
        {"refusal", [](qint64) -> bool { throw Refusal(QStringLiteral("Not today")); }, {}},
        {"store failure",
         [](qint64) -> bool {
             throw DbError(QStringLiteral("Disk full"), QStringLiteral("INSERT"));
         },
         {"Message: Disk full\n", "Detail: INSERT\n"}},
        {"fault",
         [](qint64) -> bool { failDeepInsideTheCommand(); },
         {"Message: The form table has no row 7\n", "failDeepInsideTheCommand"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Report and messages are cleared for each case, so that what is found afterwards belongs
        // to that case alone.
        QFile::remove(reportPath);
        messages().shown.clear();
        window.context().checkAccess = c.check;
        window.runCommand(*findCommand(CommandTarget::Bills));
        ASSERT_EQ(messages().shown.size(), 1u);
        EXPECT_EQ(messages().shown[0].kind, MessageKind::Error);
        const QString text = report();
        EXPECT_EQ(text.isEmpty(), c.reported.empty()) << text.toStdString();
        for (const char* expected : c.reported)
            EXPECT_TRUE(text.contains(QLatin1String(expected))) << text.toStdString();
    }
    // The fault ran last, so its message is still the latest. It names the report's path, which
    // the user needs to find the file.
    EXPECT_EQ(messages().last(),
              QStringLiteral("The form table has no row 7\n\nAn error report was written to ") +
                  reportPath);
}

TEST_F(MainWindowTest, HidingTheToDoListIsFreeShowingItNeedsTheModule) {
    MainWindow window(session(), messages());
    start(window);
    QList<qint64> modules;
    bool allow = false;
    window.context().checkAccess = [&](qint64 m) {
        modules << m;
        return allow;
    };
    QToolButton* toggle = window.ribbonButton("Miscellaneous", "To-Do List");
    // The panel is open after the start, so the first click hides it and no check is made. The
    // second asks and is refused, and the third asks again and is allowed, which gives two
    // recorded requests for three clicks.
    toggle->click();
    EXPECT_FALSE(window.todoPanel()->isVisible());
    EXPECT_TRUE(modules.isEmpty());
    toggle->click();
    EXPECT_FALSE(window.todoPanel()->isVisible());
    allow = true;
    toggle->click();
    EXPECT_TRUE(window.todoPanel()->isVisible());
    EXPECT_EQ(modules, (QList<qint64>{9999920, 9999920}));
}

TEST_F(MainWindowTest, RealEstateModeShowsItsOwnFace) {
    // The mode is set before the window is built, so the window starts in it.
    session().state().realEstateMode = true;
    MainWindow window(session(), messages());
    start(window);
    EXPECT_EQ(window.windowTitle(), "QUILL Real Estate 2017.3.00 - YOUR COMPANY NAME");
    EXPECT_TRUE(window.menu("&Properties")->menuAction()->isVisible());
    for (const char* hidden : {"&Clients", "&Debtors", "&Accounts"}) {
        SCOPED_TRACE(hidden);
        EXPECT_FALSE(window.menu(hidden)->menuAction()->isVisible());
    }
    EXPECT_FALSE(window.ribbonGroup("Debtors")->isVisible());
    // The Clients group stays in this mode but changes its content: Codes gives way to Properties
    // and the caption reads "Manage".
    EXPECT_FALSE(window.ribbonButton("Clients", "Codes")->isVisible());
    EXPECT_TRUE(window.ribbonButton("Clients", "Properties")->isVisible());
    EXPECT_EQ(window.ribbonGroup("Clients")->findChild<QLabel*>("ribbonCaption")->text(), "Manage");
}

TEST_F(MainWindowTest, FailedStartUpLoginEndsTheProgram) {
    // With level 0 on this module the start-up asks for a login, which the driver below cancels.
    db().execute("UPDATE mnmodcod SET modaccess=0 WHERE module='9999900'");
    MainWindow window(session(), messages());
    ModalDriver driver([](QDialog* dialog) {
        if (qobject_cast<CompanyNameDialog*>(dialog))
            dialog->reject();
        if (dialog->windowTitle() == "Module Access Verification")
            dialog->reject();
    });
    QSignalSpy finished(&window, &MainWindow::firstActivationFinished);
    window.show();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(window.isVisible());
    // A cancelled start-up closes the window without the exit question that an ordinary close
    // would ask.
    EXPECT_TRUE(messages().questions.isEmpty());
}

}  // namespace
