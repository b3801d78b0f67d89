#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A button of a form or panel, named for the form's code and tests. Enter
// belongs to the fields and to the button that has the focus, so no button
// of the kit is ever pressed by default.
QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name,
                        const char* icon = nullptr);
