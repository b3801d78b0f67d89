#pragma once

#include "masters/BillItemRules.h"
#include "masters/CodeList.h"

#include <optional>
#include <vector>

class Database;

// Reading and writing `billitem` rows.
class BillItemStore {
  public:
    explicit BillItemStore(Database& db);

    // With the account's code in accountCode (empty when it has none).
    std::optional<BillItemRow> load(qint64 record) const;
    std::optional<BillItemRow> findByCode(const QString& code) const;
    std::vector<CodeListRow> list() const;

    // Both set acrecno from the typed A/C code, -1 when no account has it.
    qint64 insert(BillItemRow& row);
    void update(BillItemRow& row);
    qint64 save(EditMode mode, BillItemRow& row);
    void remove(qint64 record);

  private:
    std::optional<BillItemRow> loadWhere(const QString& condition, const SqlParams& params) const;
    SqlParams params(BillItemRow& row) const;

    Database& db_;
};
