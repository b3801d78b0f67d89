#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "ui/AppContext.h"

bool openPropertyCommand(AppContext&, const Command&, QWidget*) {
    return false;
}

bool openPropertyLinked(AppContext&, qint64, qint64, QWidget*) {
    return false;
}
