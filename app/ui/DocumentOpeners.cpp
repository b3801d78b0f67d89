/*
 * Opens the document windows that belong to menu commands. openDocumentCommand first tries the
 * five document kinds, which share one browser dialog, then the opening balances and client
 * transactions, and answers false for anything else. runList builds and runs each dialog under
 * runGuarded. Linked openings by module code are all declined here.
 */
#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "clients/ui/ClientTransactionDialog.h"
#include "debtors/ui/DocumentBrowserDialog.h"
#include "debtors/ui/OpeningBalanceDialog.h"
#include "ui/AppContext.h"
#include "ui/Guarded.h"

#include <optional>

namespace {

// An empty result means the target has no document browser, and the caller goes on to its other
// cases.
std::optional<DocumentKind> documentKindOf(CommandTarget target) {
    switch (target) {
        case CommandTarget::Bills:
            return DocumentKind::Bill;
        case CommandTarget::Receipts:
            return DocumentKind::Receipt;
        case CommandTarget::CreditNotes:
            return DocumentKind::CreditNote;
        case CommandTarget::DebitNotes:
            return DocumentKind::DebitNote;
        case CommandTarget::InterestCharges:
            return DocumentKind::InterestCharge;
        default:
            return std::nullopt;
    }
}

// A list that cannot be read reports why instead of letting the error escape
// the main window's command.
template <typename Dialog, typename... Args>
bool runList(AppContext& ctx, Args... args) {
    runGuarded(ctx, [&] {
        Dialog dialog(ctx, args...);
        dialog.exec();
    });
    // True even when the dialog failed: the command belonged here and its error has been handled,
    // so no further opener should be asked.
    return true;
}

}  // namespace

bool openDocumentCommand(AppContext& ctx, const Command& command, QWidget* parent) {
    if (const auto kind = documentKindOf(command.target))
        return runList<DocumentBrowserDialog>(ctx, *kind, parent);
    switch (command.target) {
        case CommandTarget::DebtorOpeningBalances:
            return runList<OpeningBalanceDialog>(ctx, OpeningKind::Debtor, parent);
        case CommandTarget::ClientOpeningBalances:
            return runList<OpeningBalanceDialog>(ctx, OpeningKind::Client, parent);
        case CommandTarget::ClientTransactions:
            return runList<ClientTransactionDialog>(ctx, parent);
        default:
            return false;
    }
}

bool openDocumentLinked(AppContext&, qint64, qint64, QWidget*) {
    return false;
}
