/*
 * Runs process forms as modal dialogs, reached either by a menu command's target or by a module
 * code passed on from another form. Both openers return true once a form has been shown and
 * closed, and false for a target or code they don't know.
 */
#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "data/ModuleCodes.h"
#include "processes/ui/BringForwardForm.h"
#include "processes/ui/InterestChargesForm.h"
#include "processes/ui/LedgerCheckForm.h"
#include "processes/ui/ProcessBillsForm.h"
#include "processes/ui/ReminderControlForm.h"
#include "ui/AppContext.h"

#include <optional>
#include <utility>

namespace {

template <class Form, class... Args>
bool runModal(Args&&... args) {
    // The form lives on the stack, so exec() has to block until it closes. Its result is dropped,
    // and the constant true lets an opener return this call directly.
    Form form(std::forward<Args>(args)...);
    form.exec();
    return true;
}

// Three module codes share ProcessBillsForm and differ only in the mode given to it; an empty
// result sends openProcessLinked on to the codes that have a form to themselves.
std::optional<ProcessBillsMode> processBillsMode(qint64 module) {
    switch (module) {
        case module::kProcessBills:
            return ProcessBillsMode::BillingRun;
        case module::kAssignBillNumbers:
            return ProcessBillsMode::AssignBills;
        case module::kAssignDebitNotesToInterestCharges:
            return ProcessBillsMode::AssignDebitNotes;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool openProcessCommand(AppContext& ctx, const Command& command, QWidget* parent) {
    switch (command.target) {
        case CommandTarget::BringForward:
            return runModal<BringForwardForm>(ctx, parent);
        case CommandTarget::VerifyRebuild:
            return runModal<LedgerCheckForm>(ctx, parent);
        default:
            return false;
    }
}

// The opening form has checked the module's access already.
bool openProcessLinked(AppContext& ctx, qint64 module, qint64, QWidget* parent) {
    if (const std::optional<ProcessBillsMode> mode = processBillsMode(module))
        return runModal<ProcessBillsForm>(ctx, *mode, parent);
    if (module == module::kProcessInterestCharges)
        return runModal<InterestChargesForm>(ctx, parent);
    if (module == module::kManageReminderLetterTypesAndCirculars)
        return runModal<ReminderControlForm>(ctx, parent);
    return false;
}
