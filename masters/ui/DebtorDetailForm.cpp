/*
 * Turns a module code into the mode of a debtor form, runs that form modally and hands back the
 * record it saved last; a code outside the three known ones throws before a form is built.
 */
#include "masters/ui/DebtorDetailForm.h"

#include "data/ModuleCodes.h"
#include "masters/ui/DebtorForm.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace {

std::optional<EditMode> debtorFormMode(qint64 operation) {
    switch (operation) {
        case module::kAddDebtors:
            return EditMode::Add;
        case module::kChangeDebtors:
            return EditMode::Change;
        case module::kDisplayDebtors:
            return EditMode::Display;
        default:
            return std::nullopt;
    }
}

}  // namespace

qint64 runDebtorDetailForm(AppContext& ctx, qint64 operation, qint64 record,
                           const std::vector<qint64>& browserRecords, QWidget* parent) {
    const std::optional<EditMode> mode = debtorFormMode(operation);
    if (!mode) {
        throw std::invalid_argument("The Debtor's Data form has no operation " +
                                    std::to_string(operation));
    }
    DebtorForm form(ctx, *mode, record, parent);
    // The list is set before exec, which blocks until the form closes; lastSaved is read
    // afterwards.
    form.setNavigation(browserRecords);
    form.exec();
    return form.lastSaved();
}
