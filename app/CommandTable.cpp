#include "app/CommandTable.h"

#include <array>

namespace {

using T = CommandTarget;
using A = AccountCheck;

constexpr const char* kFile = "&File";
constexpr const char* kProperties = "&Properties";
constexpr const char* kClients = "&Clients";
constexpr const char* kDebtors = "&Debtors";
constexpr const char* kAccounts = "&Accounts";
constexpr const char* kHousekeeping = "&Housekeeping";
constexpr const char* kSecurity = "&Security";
constexpr const char* kHelp = "&Help";
constexpr const char* kReports = "Print &Reports";

const std::array<Command, 36> kCommands = {{
    {kFile, "", "&Backup Data Files", 9999905, T::Backup},
    {kFile, "", "&Restore Data Files", 9999910, T::Restore},
    {kFile, "", "E&xit Program", 0, T::Exit, A::None, false, false, true},
    {kProperties, "", "&Manage Properties", 1000250, T::Properties, A::None, true},
    {kProperties, "", "Manage Property &Types", 1000280, T::PropertyTypes, A::None, true},
    {kClients, "", "Manage &Codes", 1000000, T::Clients, A::None, false, true},
    {kClients, "", "Manage &Transactions", 1000100, T::ClientTransactions, A::ClientsControl, false, true},
    {kClients, kReports, "Clients' &List", 1000200, T::Report, A::None, false, true},
    {kClients, kReports, "Clients' Ledger", 1000205, T::Report, A::None, false, true},
    {kClients, kReports, "&Outstanding Accounts", 1000210, T::Report, A::None, false, true},
    {kClients, kReports, "&Statement Of Accounts", 1000215, T::Report, A::None, false, true},
    {kClients, kReports, "&Income And Expenses", 1000220, T::Report, A::None, false, true},
    {kClients, "", "Manage &Opening Balances", 1000300, T::ClientOpeningBalances, A::None, false, true},
    {kDebtors, "", "Manage &Codes", 2000000, T::Debtors, A::None, false, true},
    {kDebtors, "", "Manage &Bills", 2000100, T::Bills, A::DebtorsControl, false, true},
    {kDebtors, "", "Manage &Receipts", 2000200, T::Receipts, A::DebtorsControl, false, true},
    {kDebtors, "", "Manage Credit N&otes", 2000300, T::CreditNotes, A::DebtorsControl, false, true},
    {kDebtors, "", "Manage &Debit Notes", 2000400, T::DebitNotes, A::DebtorsControl, false, true},
    {kDebtors, "", "Manage &Interest Charges", 2000600, T::InterestCharges, A::DebtorsControl, false, true},
    {kDebtors, kReports, "Debtors' &List", 2000800, T::Report, A::None, false, true},
    {kDebtors, kReports, "Debtors' Led&ger", 2000805, T::Report, A::None, false, true},
    {kDebtors, kReports, "&Reminder Letters/Circulars", 2000810, T::Report, A::None, false, true},
    {kDebtors, kReports, "&Ageing Analysis", 2000815, T::Report, A::None, false, true},
    {kDebtors, kReports, "&Statement Of Accounts", 2000825, T::Report, A::None, false, true},
    {kDebtors, "", "Manage &Opening Balances", 2000050, T::DebtorOpeningBalances, A::None, false, true},
    {kAccounts, "", "Manage &Codes", 4000000, T::Accounts, A::None, false, true},
    {kHousekeeping, "", "Change &Preferences", 8000000, T::Preferences},
    {kHousekeeping, "", "Manage &Bill Items", 8001000, T::BillItems, A::None, false, true},
    {kHousekeeping, "", "&Bring Forward Balances", 8000300, T::BringForward, A::None, false, true},
    {kHousekeeping, "", "Change Pro&gram Date", 0, T::ProgramDate},
    {kHousekeeping, "", "&Verify/Rebuild Ledgers", 8000400, T::VerifyRebuild, A::None, false, true, true},
    {kSecurity, "", "Manage &User Names And Passwords", 9000000, T::Users},
    {kSecurity, "", "Manage &Module Access Levels", 9000005, T::ModuleAccess},
    {kSecurity, "", "&Login New User", 0, T::LoginNewUser, A::None, false, false, true},
    {kHelp, "", "&About This Program", 0, T::About},
    {"", "", "", 9999920, T::ToggleTodo},
}};

const std::array<RibbonButton, 16> kRibbon = {{
    {"Clients", "Codes", "x-office-address-book", T::Clients, 1000000},
    {"Clients", "Transactions", "view-financial-list", T::ClientTransactions, 1000100},
    {"Clients", "Properties", "go-home", T::Properties, 1000250},
    {"Debtors", "Codes", "x-office-address-book", T::Debtors, 2000000},
    {"Debtors", "Bills", "document-new", T::Bills, 2000100},
    {"Debtors", "Receipts", "document-import", T::Receipts, 2000200},
    {"Debtors", "C/Notes", "list-remove", T::CreditNotes, 2000300},
    {"Debtors", "D/Notes", "list-add", T::DebitNotes, 2000400},
    {"Debtors", "Interest", "accessories-calculator", T::InterestCharges, 2000600},
    {"Accounts", "Codes", "x-office-spreadsheet", T::Accounts, 4000000},
    {"Accounts", "Transactions", "view-financial-list", T::Nothing, 0},
    {"Miscellaneous", "Preferences", "preferences-system", T::Preferences, 8000000},
    {"Miscellaneous", "Login", "system-users", T::LoginNewUser, 0},
    {"Miscellaneous", "Backup", "document-save", T::Backup, 9999905},
    {"Miscellaneous", "To-Do List", "view-task", T::ToggleTodo, 9999920},
    {"Miscellaneous", "Exit", "application-exit", T::Exit, 0},
}};

}  // namespace

std::span<const Command> commandTable() { return kCommands; }

const Command* findCommand(CommandTarget target, qint64 module) {
    for (const Command& c : kCommands) {
        if (c.target == target && (module < 0 || c.module == module)) return &c;
    }
    return nullptr;
}

std::span<const RibbonButton> ribbonButtons() { return kRibbon; }
