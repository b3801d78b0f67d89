#pragma once

#include <QString>
#include <functional>

class Session;
class MessageService;

// What every form is given: the session it works on, the message service, the
// access check of guarded commands and the main window's status services.
struct AppContext {
    Session& session;
    MessageService& messages;
    // The module check of a guarded action; may ask another user to approve it.
    std::function<bool(qint64 module)> checkAccess;
    std::function<void(const QString&)> setStatusText;   // first status panel
    std::function<void()> refreshUserStatus;              // after a login
    std::function<void()> refreshProgramDate;             // second status panel
    std::function<void(int percent)> showProgress;         // status bar progress; -1 hides it

    // Without a check wired in, guarded actions stay closed.
    bool allowed(qint64 module) const { return checkAccess && checkAccess(module); }
};
