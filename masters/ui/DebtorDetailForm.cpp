#include "masters/ui/DebtorDetailForm.h"

qint64 runDebtorDetailForm(AppContext&, qint64, qint64, const std::vector<qint64>&, QWidget*) {
    return 0;
}
