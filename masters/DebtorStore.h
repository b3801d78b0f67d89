#pragma once

#include "masters/DebtorRules.h"

#include <optional>
#include <vector>

class Database;

// One line of the debtor list: the debtor and its client's name.
struct DebtorListRow {
    qint64 record = 0;
    QString code;
    QString name;
    QString clientName;
};

// Reading and writing `ardata` rows, and saving a debtor together with the
// standing items entered for it.
class DebtorStore {
  public:
    explicit DebtorStore(Database& db);

    // With the client's code in clientCode.
    std::optional<DebtorRow> load(qint64 record) const;
    // In debtor code order, with the names of the clients.
    std::vector<DebtorListRow> list() const;
    // Record, code, name and client's name of every debtor by code: the list
    // the code browser shows.
    static QString listQuery();

    // Write the row as it is, with clrecno as set; insert returns the record.
    qint64 insert(const DebtorRow& row);
    // Writes the fields the form edits, nothing else.
    void update(const DebtorRow& row);
    void remove(qint64 record);

    // Save: the client looked up by the typed code, the row written, and the
    // items kept under `itemOwner` moved to the debtor's record, all in one
    // transaction. Sets row.record and row.clrecno; returns the record.
    qint64 save(EditMode mode, DebtorRow& row, qint64 itemOwner);
    // Closing the form without saving: an added debtor's items are discarded.
    void discard(EditMode mode, qint64 itemOwner);

  private:
    Database& db_;
};
