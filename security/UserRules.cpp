/*
 * Holds the checks on user names, passwords and levels as functions without state, which the
 * stores and password code share. Outer spaces are trimmed before a value is judged.
 */
#include "security/UserRules.h"

QString blankProblem(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("Field cannot be blank") : QString();
}

QString foldedUserName(const QString& name) {
    return name.trimmed().toCaseFolded();
}

bool sameUserName(const QString& a, const QString& b) {
    return foldedUserName(a) == foldedUserName(b);
}

QString verifyProblem(const QString& newPassword, const QString& verify) {
    return verify.trimmed() == newPassword.trimmed()
               ? QString()
               : QStringLiteral("Retyped password does not match with new password");
}

// For example, " 7 " gives 7 and a blank text gives 9, while "10", "-1" and "x" give no level.
std::optional<int> accessLevelFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return kHighestAccessLevel;
    bool ok = false;
    const int level = trimmed.toInt(&ok);
    if (!ok || level < kLowestAccessLevel || level > kHighestAccessLevel)
        return std::nullopt;
    return level;
}

QString wrongPasswordMessage(int triesLeft) {
    // One try left reads "1 try"; zero reads "0 tries", like the larger counts.
    return QStringLiteral("Password is not correct. You have ") + QString::number(triesLeft) +
           (triesLeft == 1 ? QStringLiteral(" try") : QStringLiteral(" tries")) +
           QStringLiteral(" left.");
}
