#pragma once

#include "data/AppConfig.h"
#include "data/PasswordHasher.h"

class Database;

// Rows the system writes itself: some when a table is created, the others
// whenever a table is found empty at opening.
namespace seeds {

void atCreation(Database& db, const QString& table);

void preferencesIfEmpty(Database& db);
void defaultUserIfEmpty(Database& db, const AppConfig& config, const PasswordHasher& hasher);
void accountsIfEmpty(Database& db);
void billItemsIfEmpty(Database& db);
void storedSearchesIfEmpty(Database& db);

// Adds to the working module list every offered module it lacks, at the
// master list's level; existing rows keep their levels.
int copyNewModules(Database& db);
void resetNextNumber(Database& db);

bool isEmpty(Database& db, const QString& table);

}  // namespace seeds
