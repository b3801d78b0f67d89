#pragma once

#include <QString>

#include <cstddef>

// Passwords are kept as salted slow hashes; the typed text is trimmed at both
// ends and its letter case counts.
QString hashPassword(const QString& password);
bool passwordMatches(const QString& typed, const QString& storedHash);

// The work a new hash costs. A stored hash names its own cost, so a password
// hashed at any cost is checked the same way.
struct PasswordHashCost {
    unsigned long long opsLimit = 0;
    std::size_t memLimit = 0;

    // What the program uses.
    static PasswordHashCost interactive();
    // The least the algorithm allows: for test programs, which hash hundreds
    // of passwords that guard nothing.
    static PasswordHashCost cheapest();
};

// The cost of every later hashPassword in this process; the program never
// calls it, so it keeps the interactive cost. Test programs call it once at
// start, before any test runs.
void setPasswordHashCost(PasswordHashCost cost);
