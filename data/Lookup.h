#pragma once

#include <QString>
#include <QVariant>

class Database;

// One field of the first row (in record order) whose key column equals the key.
// Table and column names come from the program, never from the operator: they
// are checked against the schema and an unknown name throws DbError.
QString lookupText(Database& db, const QString& table, const QString& keyColumn,
                   const QVariant& key, const QString& field);
// As LookupText; -1 when no row matches.
qint64 lookupInteger(Database& db, const QString& table, const QString& keyColumn,
                     const QVariant& key, const QString& field);
