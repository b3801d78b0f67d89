#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

// Runs the handler when the operator leaves the field, or anything inside it
// such as a grid's cell editor: tabbing, Enter or a click elsewhere in the
// same window. A message box or pop-up taking the focus is no leaving, nor is
// the window closing, nor reaching for a button that leaves unchecked.
void onLeave(QWidget* field, std::function<void()> handler);
// A click on the button takes the focus without the field it comes from being
// checked: the operator reaching for Cancel wants no verdict on what is
// abandoned.
void leaveUnchecked(QAbstractButton* button);
// Runs the handler on F2 in the field (the pick list of code fields).
void onF2(QWidget* field, std::function<void()> handler);
