/*
 * Turns a menu command aimed at a master table into the code browser opened on that table.
 * browserModeOf maps the command's target to a table, and an empty result makes openMasterCommand
 * return false without opening anything, so a caller can tell a target not handled here from one
 * that was.
 */
#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "masters/ui/CodeBrowserDialog.h"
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

}  // namespace

bool openMasterCommand(AppContext& ctx, const Command& command, QWidget* parent) {
    const std::optional<MasterTable> mode = browserModeOf(command.target);
    if (!mode)
        return false;
    runCodeBrowser(ctx, *mode, parent);
    return true;
}

// No linked module is opened from here, so the answer is false whatever is passed.
bool openMasterLinked(AppContext&, qint64, qint64, QWidget*) {
    return false;
}
