#pragma once

#include <QString>

// Passwords are kept as salted slow hashes; the typed text is trimmed at both
// ends and its letter case counts.
QString hashPassword(const QString& password);
bool passwordMatches(const QString& typed, const QString& storedHash);
