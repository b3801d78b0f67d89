#pragma once

#include <QString>
#include <memory>

class Database;

// Where an office keeps its tables: the two files of its data directory, or
// the PostgreSQL server that quill.ini's [Database] Server= names. The data
// directory then keeps only its local files (templates, quill.ini, ERROR.LST).
namespace store_location {

// The server's URL in the directory's quill.ini, empty for the embedded files.
QString serverOf(const QString& dataDirectory);
// Why the URL cannot be recorded for every workstation: a password belongs in
// ~/.pgpass or the environment, never in the shared directory. Empty when fine.
QString recordingProblem(const QString& url);
void recordServer(const QString& dataDirectory, const QString& url);
// The directory uses its own files again.
void forgetServer(const QString& dataDirectory);
// Whether the directory names a server or holds the embedded files.
bool holdsOffice(const QString& dataDirectory);
// A connection to the office: the server's when `server` is set, else the files'.
std::unique_ptr<Database> open(const QString& dataDirectory, const QString& server);

}  // namespace store_location
