#pragma once

#include <QString>
#include <functional>

class Session;
class MessageService;

// What every form is given: the session it works on, the message service, and
// the main window's status services (any may be left empty).
struct AppContext {
    Session& session;
    MessageService& messages;
    std::function<void(const QString&)> setStatusText;   // first status panel
    std::function<void()> refreshUserStatus;              // after a login
    std::function<void()> refreshProgramDate;             // second status panel
};
