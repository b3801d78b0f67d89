#pragma once

#include <QString>
#include <functional>

// Turns a password into the text kept in the users table. The store receives
// it from the program, which owns the hashing, to seed the first user.
using PasswordHasher = std::function<QString(const QString& password)>;
