#pragma once

#include "shell/Preferences.h"

class Database;

// Reads and writes the single preference row.
class PreferencesStore {
  public:
    explicit PreferencesStore(Database& db) : db_(db) {}

    // The first row; a row of defaults with record 0 when the table is empty.
    Preferences load() const;
    // Writes every edited column of the row the preferences were loaded from.
    void save(const Preferences& preferences);

    // "bill", "rct", "dn", "ac" or "cn": the start of the kind's column names.
    static QString columnPrefix(NumberedKind kind);
    static QString accountColumn(DefaultAccount which);

  private:
    Database& db_;
};
