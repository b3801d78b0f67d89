/*
 * Declines every linked document entry, whatever its module or record.
 */
#include "app/ui/FormOpeners.h"
#include "ui/AppContext.h"

bool openDocumentEntryLinked(AppContext&, qint64, qint64, QWidget*) {
    return false;
}
