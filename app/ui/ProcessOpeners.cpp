#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "ui/AppContext.h"

bool openProcessCommand(AppContext&, const Command&, QWidget*) {
    return false;
}

bool openProcessLinked(AppContext&, qint64, qint64, QWidget*) {
    return false;
}
