#pragma once

#include <QString>

enum class FormMode { Add, Change, Display };

// "Adding Clients (Count: 3)", "Changing Clients", "Displaying Clients".
QString modeCaption(FormMode mode, const QString& noun, int count = 0);
QString modeWord(FormMode mode);
