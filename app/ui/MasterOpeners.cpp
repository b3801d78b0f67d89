#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "data/Session.h"
#include "masters/ui/CodeBrowserDialog.h"
#include "masters/ui/MasterDetailForm.h"
#include "ui/AppContext.h"

#include <optional>

namespace {

std::optional<MasterTable> browserModeOf(CommandTarget target) {
    switch (target) {
        case CommandTarget::Clients:
            return MasterTable::Clients;
        case CommandTarget::Debtors:
            return MasterTable::Debtors;
        case CommandTarget::Accounts:
            return MasterTable::Accounts;
        case CommandTarget::BillItems:
            return MasterTable::BillItems;
        case CommandTarget::Properties:
            return MasterTable::Properties;
        case CommandTarget::PropertyTypes:
            return MasterTable::PropertyTypes;
        default:
            return std::nullopt;
    }
}

// Display mode moves along the records in the order their browser lists them.
std::vector<qint64> listedRecords(AppContext& ctx, MasterTable mode) {
    std::vector<qint64> records;
    for (const BrowserRow& row : browserRows(ctx.session.db(), mode))
        records.push_back(row.record);
    return records;
}

}  // namespace

bool openMasterCommand(AppContext& ctx, const Command& command, QWidget* parent) {
    const std::optional<MasterTable> mode = browserModeOf(command.target);
    if (!mode)
        return false;
    runCodeBrowser(ctx, *mode, parent);
    return true;
}

bool openMasterLinked(AppContext& ctx, qint64 module, qint64 record, QWidget* parent) {
    const std::optional<BrowserForm> form = browserFormOf(module);
    if (!form)
        return false;
    const std::vector<qint64> records =
        form->edit == EditMode::Display ? listedRecords(ctx, form->mode) : std::vector<qint64>{};
    runMasterDetailForm(ctx, module, record, records, parent);
    return true;
}
