#pragma once

#include "masters/LookupKinds.h"
#include "ui/RowTableModel.h"

// The rows of one pick list: key, name and, for debtors, the client's name.
class LookupModel : public RowTableModel<LookupRow> {
  public:
    LookupModel(const LookupKind& kind, std::vector<LookupRow> rows, QObject* parent = nullptr);

    QString key(int row) const { return hasRow(row) ? this->row(row).key : QString(); }
    // The row whose key is exactly the text, case and all; -1 when none.
    int rowOfKey(const QString& key) const {
        return find([&key](const LookupRow& r) { return r.key == key; });
    }
    // The first row whose value in the column starts with the text, ignoring
    // case; -1 when none.
    int firstRowStartingWith(int column, const QString& text) const;
};
