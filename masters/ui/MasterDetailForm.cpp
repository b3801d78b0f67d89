#include "masters/ui/MasterDetailForm.h"

#include "masters/CodeBrowser.h"
#include "masters/ui/AccountForm.h"
#include "masters/ui/AdjustmentTypeForm.h"
#include "masters/ui/BillItemForm.h"
#include "masters/ui/ClientForm.h"
#include "masters/ui/DebtorForm.h"
#include "masters/ui/EditModes.h"
#include "masters/ui/PropertyForm.h"
#include "masters/ui/PropertyTypeForm.h"
#include "ui/AppContext.h"

namespace {

template <typename Form>
qint64 runForm(AppContext& ctx, FormMode mode, qint64 record,
               const std::vector<qint64>& browserRecords, QWidget* parent) {
    Form form(ctx, mode, record, parent);
    if (mode == FormMode::Display)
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
    const FormMode mode = formModeOf(opened->edit);
    // Changing and displaying need a row to show.
    if (mode != FormMode::Add && record <= 0)
        return 0;
    switch (opened->mode) {
        case BrowserMode::Clients:
            return runForm<ClientForm>(ctx, mode, record, browserRecords, parent);
        case BrowserMode::Debtors:
            return runForm<DebtorForm>(ctx, mode, record, browserRecords, parent);
        case BrowserMode::Accounts:
            return runForm<AccountForm>(ctx, mode, record, browserRecords, parent);
        case BrowserMode::AdjustmentTypes:
            return runForm<AdjustmentTypeForm>(ctx, mode, record, browserRecords, parent);
        case BrowserMode::BillItems:
            return runForm<BillItemForm>(ctx, mode, record, browserRecords, parent);
        case BrowserMode::Properties:
            return runForm<PropertyForm>(ctx, mode, record, browserRecords, parent);
        case BrowserMode::PropertyTypes:
            return runForm<PropertyTypeForm>(ctx, mode, record, browserRecords, parent);
    }
    return 0;
}
