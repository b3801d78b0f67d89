#pragma once

#include <QString>

class Database;

// The control account a command needs before it may run.
enum class AccountCheck { None, ClientsControl, DebtorsControl };

// The control account a command needs is an account of its type; without one
// the command opens nothing and says which is missing.
bool controlAccountExists(Database& db, AccountCheck check);
QString missingControlAccountMessage(AccountCheck check);
