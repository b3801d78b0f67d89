#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "masters/ui/CodeBrowserDialog.h"
#include "ui/AppContext.h"

#include <optional>

namespace {

std::optional<BrowserMode> browserModeOf(CommandTarget target) {
    switch (target) {
        case CommandTarget::Clients:
            return BrowserMode::Clients;
        case CommandTarget::Debtors:
            return BrowserMode::Debtors;
        case CommandTarget::Accounts:
            return BrowserMode::Accounts;
        case CommandTarget::BillItems:
            return BrowserMode::BillItems;
        case CommandTarget::Properties:
            return BrowserMode::Properties;
        case CommandTarget::PropertyTypes:
            return BrowserMode::PropertyTypes;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool openMasterCommand(AppContext& ctx, const Command& command, QWidget* parent) {
    const std::optional<BrowserMode> mode = browserModeOf(command.target);
    if (!mode)
        return false;
    runCodeBrowser(ctx, *mode, parent);
    return true;
}

bool openMasterLinked(AppContext&, qint64, qint64, QWidget*) {
    return false;
}
