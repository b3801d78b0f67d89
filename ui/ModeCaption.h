#pragma once

#include "data/EditMode.h"

#include <QString>

// "Adding Clients (Count: 3)", "Changing Clients", "Displaying Clients".
QString modeCaption(EditMode mode, const QString& noun, int count = 0);
QString modeWord(EditMode mode);
