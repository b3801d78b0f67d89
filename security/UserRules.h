#pragma once

#include <QString>
#include <optional>

// The field rules of a user record. Each check returns the message the
// operator sees, or an empty text when the value is acceptable.

inline constexpr int kPasswordLength = 10;
inline constexpr int kUserNameLength = 10;
inline constexpr int kLowestAccessLevel = 0;
inline constexpr int kHighestAccessLevel = 9;

QString blankProblem(const QString& text);
// User names are one name whatever their letter case, in any script
// ("ÄDMIN" is "ädmin"): the trimmed name with Unicode case folding.
QString foldedUserName(const QString& name);
bool sameUserName(const QString& a, const QString& b);
// The retyped password must equal the new one, spaces at both ends aside.
QString verifyProblem(const QString& newPassword, const QString& verify);
// A blank level means the least privileged one; anything but a whole number
// from 0 to 9 has no level.
std::optional<int> accessLevelFromText(const QString& text);
QString wrongPasswordMessage(int triesLeft);
