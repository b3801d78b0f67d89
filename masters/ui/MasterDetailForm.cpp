#include "masters/ui/MasterDetailForm.h"

#include "masters/CodeBrowser.h"
#include "masters/ui/AccountForm.h"
#include "masters/ui/AdjustmentTypeForm.h"
#include "masters/ui/BillItemForm.h"
#include "masters/ui/ClientForm.h"
#include "masters/ui/DebtorForm.h"
#include "masters/ui/PropertyForm.h"
#include "masters/ui/PropertyTypeForm.h"
#include "ui/AppContext.h"

namespace {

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

qint64 runMasterDetailForm(AppContext& ctx, qint64 module, qint64 record,
                           const std::vector<qint64>& browserRecords, QWidget* parent) {
    const std::optional<BrowserForm> opened = browserFormOf(module);
    if (!opened) {
        ctx.openLinkedForm(module, record, parent);
        return 0;
    }
    const EditMode mode = opened->edit;
    // Changing and displaying need a row to show.
    if (mode != EditMode::Add && record <= 0)
        return 0;
    switch (opened->mode) {
        case MasterTable::Clients:
            return runForm<ClientForm>(ctx, mode, record, browserRecords, parent);
        case MasterTable::Debtors:
            return runForm<DebtorForm>(ctx, mode, record, browserRecords, parent);
        case MasterTable::Accounts:
            return runForm<AccountForm>(ctx, mode, record, browserRecords, parent);
        case MasterTable::AdjustmentTypes:
            return runForm<AdjustmentTypeForm>(ctx, mode, record, browserRecords, parent);
        case MasterTable::BillItems:
            return runForm<BillItemForm>(ctx, mode, record, browserRecords, parent);
        case MasterTable::Properties:
            return runForm<PropertyForm>(ctx, mode, record, browserRecords, parent);
        case MasterTable::PropertyTypes:
            return runForm<PropertyTypeForm>(ctx, mode, record, browserRecords, parent);
    }
    return 0;
}
