#pragma once

#include "app/CommandTable.h"
#include "ui/AppContext.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class AboutWindow;
class KeyboardStatus;
class MessageService;
class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;
class QWidget;
class Session;
class TodoPanel;

// The program's one long-lived window: menus, ribbon, to-do list and status
// bar. Its first show and activation finish the start-up (company name,
// login, program date).
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(Session& session, MessageService& messages, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppContext& context() { return ctx_; }
    // The splash to close when the window first shows.
    void setStartupWindow(AboutWindow* window);

    // Runs a command as its menu item or ribbon button does.
    void runCommand(const Command& command);
    void runRibbonButton(const RibbonButton& button);

    QString statusText() const;
    QString programDateText() const;
    bool progressVisible() const;
    TodoPanel* todoPanel() const { return todo_; }
    QMenu* menu(const QString& title) const { return menus_.value(title); }
    QToolButton* ribbonButton(const QString& group, const QString& caption) const;
    QWidget* ribbonGroup(const QString& group) const { return ribbonGroups_.value(group); }
    bool started() const { return activated_; }

  signals:
    // Emitted when the first activation is over; false when the login failed
    // and the program ends.
    void firstActivationFinished(bool loggedIn);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void buildRibbon();
    void buildStatusBar();
    void firstShow();
    void firstActivation();
    void applyMode();
    void open(const Command& command);
    static QString notAvailableText(const Command& command);
    void toggleTodo();
    void showAbout();
    void refreshUserStatus();
    void refreshProgramDate();
    void showProgress(int percent);
    void endProgram();

    Session& session_;
    MessageService& messages_;
    AppContext ctx_;
    TodoPanel* todo_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    QLabel* datePanel_ = nullptr;
    KeyboardStatus* keyboardPanel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QHash<QString, QMenu*> menus_;
    QHash<const Command*, QAction*> actions_;
    QHash<QString, QWidget*> ribbonGroups_;
    QHash<QString, QToolButton*> ribbonButtons_;
    QPointer<AboutWindow> startupWindow_;
    bool shown_ = false;
    bool activated_ = false;
    bool ending_ = false;
};
