#pragma once

#include "ui/LookupList.h"

#include <QString>
#include <exception>
#include <functional>
#include <optional>

class Session;
class MessageService;
class QWidget;

// What every form is given: the session it works on, the message service, the
// access check of guarded commands and the main window's status services.
struct AppContext {
    Session& session;
    MessageService& messages;
    // The module check of a guarded action; may ask another user to approve it.
    std::function<bool(qint64 module)> checkAccess;
    std::function<void(const QString&)> setStatusText;  // first status panel
    std::function<void()> refreshUserStatus;            // after a login
    std::function<void()> refreshProgramDate;           // second status panel
    std::function<void(int percent)> showProgress;      // status bar progress; -1 hides it
    // The error report of errors a form handled: the operator's message and the
    // technical detail (the failed statement) that the message box leaves out.
    std::function<void(const QString& message, const QString& detail)> reportError;
    // The pick list of a code field (F2): the list's number and the field's text
    // in, the chosen code out; nothing when the list was closed without a choice.
    std::function<std::optional<QString>(int list, const QString& start, QWidget* parent)> pickCode;
    // The caption, columns and rows of a pick list, read when the list opens.
    std::function<PickList(LookupList list)> pickList;
    // Opens a window another subsystem owns (a browser's Process and Assign, the
    // property search), named by the operation's module code, on the record it
    // should show (0 for none). False when no window answers the code. A form
    // needs no link to the other subsystem's forms this way.
    std::function<bool(qint64 module, qint64 record, QWidget* parent)> openLinked;
    // The crash report of an error no rule expected, a fault of the program:
    // written with the stack where `thrown` was thrown. Returns what the
    // operator is told.
    std::function<QString(const QString& message, const std::exception* thrown)> reportCrash = {};

    // Without a check wired in, guarded actions stay closed.
    bool allowed(qint64 module) const { return checkAccess && checkAccess(module); }
    // Opens the window of the code; a code no window answers is refused with a
    // message, and the answer is false.
    bool openLinkedForm(qint64 module, qint64 record, QWidget* parent) const;
};
