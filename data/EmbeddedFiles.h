#pragma once

#include <QString>
#include <QStringList>

class SqliteDatabase;

// What is done to the embedded store's files as files: checked before they
// are trusted, copied page by page while the program holds them open.
namespace embedded_files {

// Why the file cannot serve as a database of this program (it does not open,
// fails its quick check when `quickCheck`, or lacks one of `tables`), or
// an empty text.
QString problem(const QString& path, const QStringList& tables = {}, bool quickCheck = false);

// Copies one attached database ("main" or "sys") of the connection into a new
// file at `target`, as of the connection's current read transaction.
void snapshot(SqliteDatabase& db, const char* schema, const QString& target);

}  // namespace embedded_files
