#pragma once

#include <QString>
#include <functional>

// How start-up and the table services talk to whoever shows them: the
// start-up window, the main window's status bar, or a line on the terminal.
// Every member may be left empty.
struct StartupFeedback {
    std::function<void(const QString&)> message;      // progress line
    std::function<void(int percent)> repairProgress;  // -1 hides the bar
    std::function<void(const QString&)> error;        // shown as an error box
    std::function<void(const QString&)> warning;      // shown as a warning box

    void say(const QString& text) const {
        if (message)
            message(text);
    }
    void showError(const QString& text) const {
        if (error)
            error(text);
    }
    void showWarning(const QString& text) const {
        if (warning)
            warning(text);
    }
    void bar(int percent) const {
        if (repairProgress)
            repairProgress(percent);
    }
};
