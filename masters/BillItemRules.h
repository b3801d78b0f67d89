#pragma once

#include "masters/RowFields.h"

#include <QString>
#include <vector>

class Database;

// One bill item as the bill item form edits it; a new row starts with the
// table's defaults.
struct BillItemRow {
    qint64 record = 0;  // 0 until stored
    QString code = master_msg::kChangeMe;
    QString name = master_msg::kChangeMe;
    bool compint = true;
    bool xarea = false;
    qint64 acrecno = -1;  // set from accountCode on save
    QString accountCode;  // the typed A/C code
};

// The A/C code box; the row stores the account's record.
inline const QString kBillItemAccountField = QStringLiteral("account");

const std::vector<RowField<BillItemRow>>& billItemFields();
// Every field name enterBillItemField takes: the columns and "account".
QStringList billItemFieldNames();

// The name shown under "A/C Name:", empty when no account has the code.
QString accountNameOf(Database& db, const QString& accountCode);

// Leaving a field: puts the typed text into the row (codes in upper case) and
// returns the field's message, empty when valid.
QString enterBillItemField(Database& db, EditMode mode, BillItemRow& row, const QString& column,
                           const QString& text);
QString billItemFieldProblem(Database& db, EditMode mode, const BillItemRow& row,
                             const QString& column);
std::vector<Problem> billItemProblems(Database& db, EditMode mode, const BillItemRow& row);
