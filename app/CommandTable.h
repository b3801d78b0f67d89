#pragma once

#include "masters/ControlAccounts.h"

#include <QString>
#include <span>

// What a command of the main window opens once its checks pass.
enum class CommandTarget {
    Backup,
    Restore,
    Exit,
    Properties,
    PropertyTypes,
    Clients,
    ClientTransactions,
    Report,
    ClientOpeningBalances,
    Debtors,
    Bills,
    Receipts,
    CreditNotes,
    DebitNotes,
    InterestCharges,
    DebtorOpeningBalances,
    Accounts,
    Preferences,
    BillItems,
    BringForward,
    ProgramDate,
    VerifyRebuild,
    Users,
    ModuleAccess,
    LoginNewUser,
    About,
    ToggleTodo,
    Nothing
};

struct Command {
    const char* menu;     // menu title, empty for ribbon-only commands
    const char* submenu;  // "Print &Reports" or empty
    const char* caption;  // menu item caption, empty when the command has none
    qint64 module;        // 0: no module check
    CommandTarget target;
    AccountCheck account = AccountCheck::None;
    bool realEstate = false;  // shown only in real-estate mode
    bool accounting = false;  // shown only in property-accounting mode
    bool separatorBefore = false;
};

std::span<const Command> commandTable();
const Command* findCommand(CommandTarget target, qint64 module = -1);

struct RibbonButton {
    const char* group;
    const char* caption;
    const char* icon;  // freedesktop icon name
    CommandTarget target;
    qint64 module;
};

std::span<const RibbonButton> ribbonButtons();
