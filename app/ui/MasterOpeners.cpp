#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "ui/AppContext.h"

bool openMasterCommand(AppContext&, const Command&, QWidget*) {
    return false;
}

bool openMasterLinked(AppContext&, qint64, qint64, QWidget*) {
    return false;
}
