#pragma once

#include "masters/RowFields.h"

#include <QString>
#include <vector>

class Database;

// One account as the account form edits it; a new row starts as the form's.
struct AccountRow {
    qint64 record = 0;  // 0 until stored
    QString code = master_msg::kChange;
    QString name = master_msg::kChange;
    QString actype = QStringLiteral("IN");
    bool incexp = true;
    bool retaindet = false;
};

// One adjustment type: the account form's reduced layout, code and name only.
struct AdjustmentTypeRow {
    qint64 record = 0;
    QString code = master_msg::kChange;
    QString name = master_msg::kChange;
};

// The type drop-down: what it shows and what it stores, in list order.
struct AccountType {
    QString code;
    QString description;
};
const std::vector<AccountType>& accountTypes();
// "DR", "CR", "CL" and "OB": accounts that document lines may not use.
bool isControlAccountType(const QString& type);
// The types an office may have only one account of: "DR", "CR" and "OB".
bool isSingleAccountType(const QString& type);

// The account form's layout for a module code: adjustment types for the
// adjustment-type codes, accounts for every other code.
bool isAdjustmentTypeLayout(qint64 moduleCode);

const std::vector<RowField<AccountRow>>& accountFields();
const std::vector<RowField<AdjustmentTypeRow>>& adjustmentTypeFields();

// Leaving a field: puts the typed text into the row (codes in upper case, an
// empty type becomes "IN") and returns the field's message, empty when valid.
QString enterAccountField(Database& db, EditMode mode, AccountRow& row, const QString& column,
                          const QString& text);
QString accountFieldProblem(Database& db, EditMode mode, const AccountRow& row,
                            const QString& column);
std::vector<Problem> accountProblems(Database& db, EditMode mode, const AccountRow& row);

QString enterAdjustmentTypeField(Database& db, EditMode mode, AdjustmentTypeRow& row,
                                 const QString& column, const QString& text);
QString adjustmentTypeFieldProblem(Database& db, EditMode mode, const AdjustmentTypeRow& row,
                                   const QString& column);
std::vector<Problem> adjustmentTypeProblems(Database& db, EditMode mode,
                                            const AdjustmentTypeRow& row);
