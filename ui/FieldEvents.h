#pragma once

#include <functional>

class QWidget;

// Runs the handler when the operator leaves the field: tabbing, Enter or a
// click elsewhere, but not when a message box or pop-up takes the focus.
void onLeave(QWidget* field, std::function<void()> handler);
// Runs the handler on F2 in the field (the pick list of code fields).
void onF2(QWidget* field, std::function<void()> handler);
