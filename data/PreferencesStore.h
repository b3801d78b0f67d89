#pragma once

#include "data/Preferences.h"

class Database;

// The one reader and writer of the single preference row.
class PreferencesStore {
  public:
    explicit PreferencesStore(Database& db) : db_(db) {}

    // The first row; a row of defaults with record 0 when the table is empty.
    Preferences load() const;
    // The row's allowed entry dates alone (record 0 when the table is empty):
    // every document save checks them, and the whole row is wide.
    Preferences loadEntryDates() const;
    // One default account of the first row; -1 when it is not set or there
    // is no row. Saving a receipt asks for it, and the whole row is wide.
    qint64 loadDefaultAccount(DefaultAccount which) const;
    // Writes only the columns whose values differ between `before` (as loaded)
    // and `after`, so that what another workstation changed meanwhile (a
    // document counter drawn, say) stays. The company name is not written here.
    // A changed numbering whose next number cannot be stored is refused
    // (Refusal), as the preferences dialog refuses it.
    void save(const Preferences& before, const Preferences& after);
    // Stores the company name with the mark that it is set, unless another
    // workstation set it first; returns whether this call set it.
    bool fixCompanyName(const QString& name);

    // "bill", "rct", "dn", "ac" or "cn": the start of the kind's column names.
    static QString columnPrefix(NumberedKind kind);
    static QString accountColumn(DefaultAccount which);

  private:
    Database& db_;
};
