#pragma once

#include <QString>
#include <optional>

class Database;

// The caption that always asks for a login, even when the level would allow.
inline constexpr const char* kLoginNewUserCaption = "Login New User";

// A module's row in the site's working list `mnmodcod`.
struct ModuleEntry {
    int level = 9;
    QString description;
};

// What the module check found before any login dialog: whether the current
// level may run the module, and whether the module was missing from the list.
struct AccessVerdict {
    bool allowed = true;
    bool missing = false;
};

// The module code as `mnmodcod`.`module` holds it: its decimal digits.
QString moduleText(qint64 moduleCode);

// Reads the row afresh each time, so levels set at another workstation count.
// A row whose seal does not verify counts at the most privileged level.
std::optional<ModuleEntry> findModule(Database& db, const QString& module);

// 0 is the most privileged level: a module is open to its own level and below.
bool levelAllows(int moduleLevel, int userLevel);

// Code 0 is refused. A module the list does not know is let through, since the
// list is the authority only for the modules it knows; but a module the program
// offers whose row is missing, like one whose row was changed outside the
// program, is open only to the most privileged level.
AccessVerdict checkModuleAccess(Database& db, qint64 moduleCode, int userLevel);

QString missingModuleMessage(qint64 moduleCode);
