#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class Database;

// Every row of the users and of the module access levels carries a keyed hash
// of what it grants, made with a key derived from the installation's table
// password (kept in the program's settings, outside the data directory).
// Someone who can only write the data directory cannot make a row that
// verifies; someone who also holds the settings file can.
namespace security_seal {

QByteArray keyFor(const QString& tablePassword);
// The program works for one installation, so the key is the process's: set
// from the settings when a session opens, that of the default table password
// until then.
void setKey(const QByteArray& key);
QByteArray key();

// Seal the rows as they now stand; the caller holds the transaction.
void sealUser(Database& db, qint64 record);
void sealModule(Database& db, qint64 record);
void sealModulesFrom(Database& db, qint64 firstRecord);
// Every row: for the one-time upgrade of a directory written before rows were
// sealed, and for a restore its most privileged user vouched for.
void sealAll(Database& db);
void sealAllUsers(Database& db);
void sealAllModules(Database& db);

bool userSound(Database& db, qint64 record);
bool moduleSound(Database& db, qint64 record);

// The names of users and the codes of modules whose rows do not verify.
QStringList tamperedUsers(Database& db);
QStringList tamperedModules(Database& db);
// The start-up's report of both, one message each, empty when all verify.
QStringList tamperReport(Database& db);

}  // namespace security_seal
