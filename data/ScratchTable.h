#pragma once

#include "data/SqlParams.h"

#include <QString>

class Database;

// A temporary table private to the connection, with a name no other scratch
// table of any connection or process uses. It is dropped when the owner goes
// out of scope, also on an error, so a failed report leaves nothing behind.
class ScratchTable {
  public:
    // Creates the table from a select: CREATE TEMP TABLE "<name>" AS <select>.
    ScratchTable(Database& db, const QString& select, const SqlParams& params = {});
    // Only reserves the name, for callers that create the table with their own
    // statement (CREATE TEMP TABLE <quotedName()> ...).
    explicit ScratchTable(Database& db);
    ~ScratchTable();
    ScratchTable(const ScratchTable&) = delete;
    ScratchTable& operator=(const ScratchTable&) = delete;

    const QString& name() const { return name_; }
    QString quotedName() const;

  private:
    Database& db_;
    QString name_;
};
