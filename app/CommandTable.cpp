/*
 * Holds the main window's commands and ribbon buttons as two constant tables and gives callers
 * read-only views of them. A command row ties a menu position and caption to a target, a module
 * code, an account check and the modes it belongs to. A ribbon button carries only a target and a
 * module code, so findCommand is the way from such a pair to the fuller command row. Nothing here
 * runs a command or checks a right; the tables are plain data that stay unchanged while the
 * program runs.
 */
#include "app/CommandTable.h"

#include "data/ModuleCodes.h"

#include <array>

namespace {

using T = CommandTarget;
using A = AccountCheck;

// Menu titles are shared constants, so rows of one menu carry exactly the same text. The ampersand
// marks the access key, as Qt menus read it. The title in kReports serves both the Clients and the
// Debtors menu, so a submenu is identified only by menu and submenu together.
constexpr const char* kFile = "&File";
constexpr const char* kProperties = "&Properties";
constexpr const char* kClients = "&Clients";
constexpr const char* kDebtors = "&Debtors";
constexpr const char* kAccounts = "&Accounts";
constexpr const char* kHousekeeping = "&Housekeeping";
constexpr const char* kSecurity = "&Security";
constexpr const char* kHelp = "&Help";
constexpr const char* kReports = "Print &Reports";

// The values after the target are positional: account check, real-estate flag, accounting flag,
// separator. The last three are all bool, so a swapped pair still compiles and puts a command in
// the wrong mode. Values left out take the defaults of Command: no account check, no mode limit,
// no separator. The exit row, for example, spells out A::None, false, false only to reach the
// separator flag. The size must match the rows: one row too many does not compile, while one too
// few leaves a last row with null texts and the first target, Backup.
const std::array<Command, 36> kCommands = {{
    {kFile, "", "&Backup Data Files", module::kBackupDataFiles, T::Backup},
    {kFile, "", "&Restore Data Files", module::kRestoreDataFiles, T::Restore},
    {kFile, "", "E&xit Program", 0, T::Exit, A::None, false, false, true},
    {kProperties, "", "&Manage Properties", module::kManageProperties, T::Properties, A::None,
     true},
    {kProperties, "", "Manage Property &Types", module::kManagePropertyTypes, T::PropertyTypes,
     A::None, true},
    {kClients, "", "Manage &Codes", module::kManageClients, T::Clients, A::None, false, true},
    {kClients, "", "Manage &Transactions", module::kManageClientTransactions, T::ClientTransactions,
     A::ClientsControl, false, true},
    {kClients, kReports, "Clients' &List", module::kPrintClientsList, T::Report, A::None, false,
     true},
    {kClients, kReports, "Clients' Ledger", module::kPrintClientsLedger, T::Report, A::None, false,
     true},
    {kClients, kReports, "&Outstanding Accounts", module::kPrintOutstandingAccounts, T::Report,
     A::None, false, true},
    {kClients, kReports, "&Statement Of Accounts", module::kPrintClientsStatementOfAccounts,
     T::Report, A::None, false, true},
    {kClients, kReports, "&Income And Expenses", module::kPrintIncomeAndExpensesReport, T::Report,
     A::None, false, true},
    {kClients, "", "Manage &Opening Balances", module::kManageClientOpeningBalances,
     T::ClientOpeningBalances, A::None, false, true},
    {kDebtors, "", "Manage &Codes", module::kManageDebtors, T::Debtors, A::None, false, true},
    {kDebtors, "", "Manage &Bills", module::kManageBills, T::Bills, A::DebtorsControl, false, true},
    {kDebtors, "", "Manage &Receipts", module::kManageDebtorReceipts, T::Receipts,
     A::DebtorsControl, false, true},
    {kDebtors, "", "Manage Credit N&otes", module::kManageCreditNotes, T::CreditNotes,
     A::DebtorsControl, false, true},
    {kDebtors, "", "Manage &Debit Notes", module::kManageDebitNotes, T::DebitNotes,
     A::DebtorsControl, false, true},
    {kDebtors, "", "Manage &Interest Charges", module::kManageInterestCharges, T::InterestCharges,
     A::DebtorsControl, false, true},
    {kDebtors, kReports, "Debtors' &List", module::kPrintDebtorsList, T::Report, A::None, false,
     true},
    {kDebtors, kReports, "Debtors' Led&ger", module::kPrintDebtorsLedger, T::Report, A::None, false,
     true},
    {kDebtors, kReports, "&Reminder Letters/Circulars", module::kPrintReminderLettersCirculars,
     T::Report, A::None, false, true},
    {kDebtors, kReports, "&Ageing Analysis", module::kPrintAgeingAnalysisReport, T::Report, A::None,
     false, true},
    {kDebtors, kReports, "&Statement Of Accounts", module::kPrintDebtorStatementOfAccounts,
     T::Report, A::None, false, true},
    {kDebtors, "", "Manage &Opening Balances", module::kManageDebtorOpeningBalances,
     T::DebtorOpeningBalances, A::None, false, true},
    {kAccounts, "", "Manage &Codes", module::kManageAccounts, T::Accounts, A::None, false, true},
    {kHousekeeping, "", "Change &Preferences", module::kChangePreferences, T::Preferences},
    {kHousekeeping, "", "Manage &Bill Items", module::kManageBillItems, T::BillItems, A::None,
     false, true},
    {kHousekeeping, "", "&Bring Forward Balances", module::kPerformYearEndProcessing,
     T::BringForward, A::None, false, true},
    {kHousekeeping, "", "Change Pro&gram Date", 0, T::ProgramDate},
    {kHousekeeping, "", "&Verify/Rebuild Ledgers", module::kVerifyRebuildLedgers, T::VerifyRebuild,
     A::None, false, true, true},
    {kSecurity, "", "Manage &User Names And Passwords", module::kManageUsersAndPasswords, T::Users},
    {kSecurity, "", "Manage &Module Access Levels", module::kManageModuleAccessLevels,
     T::ModuleAccess},
    {kSecurity, "", "&Login New User", 0, T::LoginNewUser, A::None, false, false, true},
    {kHelp, "", "&About This Program", 0, T::About},
    {"", "", "", module::kToggleToDoDisplay, T::ToggleTodo},
}};

// A button has no mode flags or account check of its own; those stand in the command row with the
// same target and module. A module code changed in one table therefore has to be changed in the
// other, or the lookup by both values no longer finds the row. The button with T::Nothing is the
// exception, as no command row has that target. The group is repeated as text on its buttons, and
// buttons of one group stand side by side.
const std::array<RibbonButton, 16> kRibbon = {{
    {"Clients", "Codes", "x-office-address-book", T::Clients, module::kManageClients},
    {"Clients", "Transactions", "view-financial-list", T::ClientTransactions,
     module::kManageClientTransactions},
    {"Clients", "Properties", "go-home", T::Properties, module::kManageProperties},
    {"Debtors", "Codes", "x-office-address-book", T::Debtors, module::kManageDebtors},
    {"Debtors", "Bills", "document-new", T::Bills, module::kManageBills},
    {"Debtors", "Receipts", "document-import", T::Receipts, module::kManageDebtorReceipts},
    {"Debtors", "C/Notes", "list-remove", T::CreditNotes, module::kManageCreditNotes},
    {"Debtors", "D/Notes", "list-add", T::DebitNotes, module::kManageDebitNotes},
    {"Debtors", "Interest", "accessories-calculator", T::InterestCharges,
     module::kManageInterestCharges},
    {"Accounts", "Codes", "x-office-spreadsheet", T::Accounts, module::kManageAccounts},
    {"Accounts", "Transactions", "view-financial-list", T::Nothing, 0},
    {"Miscellaneous", "Preferences", "preferences-system", T::Preferences,
     module::kChangePreferences},
    {"Miscellaneous", "Login", "system-users", T::LoginNewUser, 0},
    {"Miscellaneous", "Backup", "document-save", T::Backup, module::kBackupDataFiles},
    {"Miscellaneous", "To-Do List", "view-task", T::ToggleTodo, module::kToggleToDoDisplay},
    {"Miscellaneous", "Exit", "application-exit", T::Exit, 0},
}};

}  // namespace

// The span points into the static table and copies nothing, so it stays valid for as long as the
// program runs.
std::span<const Command> commandTable() {
    return kCommands;
}

// Searches from the top and returns the first match, so the order of the rows decides when several
// fit. The pointer leads into the static table; the caller neither owns nor frees it.
const Command* findCommand(CommandTarget target, qint64 module) {
    for (const Command& c : kCommands) {
        // A negative module, the default, matches on the target alone. That is enough for targets
        // with one row, but ten rows share T::Report: asked for without a module, it gives the
        // clients' list, the first of them. Module 0 is a real value here and matches only rows
        // without a module check, such as T::Exit.
        if (c.target == target && (module < 0 || c.module == module))
            return &c;
    }
    // Reached for T::Nothing and for a target paired with a module that its rows do not have, so
    // callers need to test the pointer before using it.
    return nullptr;
}

// Like commandTable, a view of static data; the buttons come in the order in which the table lists
// them.
std::span<const RibbonButton> ribbonButtons() {
    return kRibbon;
}
