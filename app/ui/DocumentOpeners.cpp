#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "ui/AppContext.h"

bool openDocumentCommand(AppContext&, const Command&, QWidget*) {
    return false;
}

bool openDocumentLinked(AppContext&, qint64, qint64, QWidget*) {
    return false;
}
