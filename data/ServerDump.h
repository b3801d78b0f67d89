#pragma once

#include <QString>

class Database;

// The office on a server copied out and back with PostgreSQL's own tools, so
// a backup holds whatever the server keeps (sequences, views, constraints) in
// the form that server versions to come still read. The tools are found on
// the PATH; they take the password from the URL, ~/.pgpass or the
// environment, as this program does. A tool that cannot be run or fails is a
// DbError with what it said.
namespace server_dump {

// Writes the whole database of `db`, a connection to a server, into `file`
// in pg_dump's custom format, without owners or privileges: it restores into
// any database the operator may write, on any server.
void write(Database& db, const QString& file);

// Restores such a file into the database `url` names, in one transaction:
// the database ends holding all of it or none of it.
void restore(const QString& url, const QString& file);

}  // namespace server_dump
