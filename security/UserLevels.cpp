/*
 * Reads names and levels from the user table into a vector, which stays empty without rows.
 */
#include "security/UserLevels.h"

#include "data/Database.h"

std::vector<UserLevel> userLevels(Database& db) {
    std::vector<UserLevel> users;
    Query q = db.query(QStringLiteral("SELECT name, access FROM mnpsmain ORDER BY record"));
    while (q.next())
        users.push_back(UserLevel{q.text(0), static_cast<int>(q.integer(1))});
    return users;
}
