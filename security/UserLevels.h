#pragma once

#include <QString>
#include <vector>

class Database;

struct UserLevel {
    QString name;
    int access = 9;
};

// Every user with the access level, in the table's own order.
std::vector<UserLevel> userLevels(Database& db);
