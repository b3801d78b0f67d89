/*
 * Passes a module code to the wired-in opener and warns when it is unset or declines.
 */
#include "ui/AppContext.h"

#include "ui/MessageService.h"

bool AppContext::openLinkedForm(qint64 module, qint64 record, QWidget* parent) const {
    if (openLinked && openLinked(module, record, parent))
        return true;
    messages.warning(QStringLiteral("No window opens for operation %1").arg(module));
    return false;
}
