/*
 * Chooses and runs the detail form for a browser row. Debtors and the property tables are sent on
 * with the raw module code; for the other tables the code is first translated to an edit mode, and
 * runForm shows the matching form and returns what it saved last.
 */
#include "masters/ui/MasterDetailForm.h"

#include "masters/ui/AccountForm.h"
#include "masters/ui/AdjustmentTypeForm.h"
#include "masters/ui/BillItemForm.h"
#include "masters/ui/ClientForm.h"
#include "masters/ui/DebtorDetailForm.h"
#include "ui/AppContext.h"

namespace {

// Form needs the constructor (ctx, mode, record, parent) as well as setNavigation, exec and
// lastSaved. The navigation list has to be set before exec(), which blocks until the form closes.
template <typename Form>
qint64 runForm(AppContext& ctx, EditMode mode, qint64 record,
               const std::vector<qint64>& browserRecords, QWidget* parent) {
    Form form(ctx, mode, record, parent);
    if (mode == EditMode::Display)
        form.setNavigation(browserRecords);
    form.exec();
    return form.lastSaved();
}

}  // namespace

qint64 runMasterDetailForm(AppContext& ctx, MasterTable mode, qint64 module, qint64 record,
                           const std::vector<qint64>& browserRecords, QWidget* parent) {
    switch (mode) {
        case MasterTable::Debtors:
            return runDebtorDetailForm(ctx, module, record, browserRecords, parent);
        case MasterTable::Properties:
        case MasterTable::PropertyTypes:
            // Their forms belong to the property listing, reached by the code.
            ctx.openLinkedForm(module, record, parent);
            return 0;
        default:
            break;
    }
    // A module code without an edit mode for this table opens nothing and returns 0.
    const std::optional<EditMode> editMode = browserEditMode(mode, module);
    if (!editMode)
        return 0;
    const EditMode form = *editMode;
    switch (mode) {
        case MasterTable::Clients:
            return runForm<ClientForm>(ctx, form, record, browserRecords, parent);
        case MasterTable::Accounts:
        case MasterTable::AdjustmentTypes:
            // Accounts and adjustment types share this branch, and the module code, not the table,
            // decides which form appears.
            return isAdjustmentTypeLayout(module)
                       ? runForm<AdjustmentTypeForm>(ctx, form, record, browserRecords, parent)
                       : runForm<AccountForm>(ctx, form, record, browserRecords, parent);
        case MasterTable::BillItems:
            return runForm<BillItemForm>(ctx, form, record, browserRecords, parent);
        default:
            return 0;
    }
}
