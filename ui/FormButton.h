#pragma once

#include <QString>
#include <functional>

struct AppContext;
class QPushButton;
class QWidget;

// A button of a form or panel, named for the form's code and tests. Enter
// belongs to the fields and to the button that has the focus, so no button
// of the kit is ever pressed by default.
QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name,
                        const char* icon = nullptr);

// A button whose action runs in the guard, so that an error becomes a message;
// an action not set does nothing.
QPushButton* makeActionButton(QWidget* parent, const AppContext& ctx, const QString& caption,
                              const char* name, std::function<void()> action);
