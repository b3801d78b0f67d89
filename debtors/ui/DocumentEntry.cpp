#include "debtors/ui/DocumentEntry.h"

qint64 runDocumentEntry(AppContext&, DebtorDocKind, qint64, qint64, const std::vector<qint64>&,
                        QWidget*) {
    return 0;
}
