#pragma once

#include <QString>

class Database;

// Empty when the new password may replace the old one; otherwise the reason.
// Both texts count without the spaces at their ends.
QString newPasswordProblem(const QString& newPassword, const QString& retyped);

// Stores the new password of the user as its hash.
void changePassword(Database& db, qint64 userRecord, const QString& newPassword);

// Writes the hash of `password` into the user's record and seals the record
// as it then stands; the caller holds the transaction.
void storePassword(Database& db, qint64 userRecord, const QString& password);
