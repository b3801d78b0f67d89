/*
 * Checks one bill item as it is typed and again before it is saved. Text that passes its first
 * check goes into the row, then the same field rule that the full check uses judges the value
 * there. The account box is handled apart from the columns, because it holds a code.
 */
#include "masters/BillItemRules.h"

#include "data/Database.h"
#include "masters/AccountRules.h"

namespace {

const QString kTable = QStringLiteral("billitem");

}  // namespace

const std::vector<RowField<BillItemRow>>& billItemFields() {
    // The store takes its columns from this list too, so an entry added here also joins loading,
    // inserting and updating.
    static const std::vector<RowField<BillItemRow>> fields = {
        {"code", &BillItemRow::code, kRequiredField | kUpperField},
        {"name", &BillItemRow::name, kRequiredField},
        {"compint", &BillItemRow::compint},
        {"xarea", &BillItemRow::xarea},
    };
    return fields;
}

QStringList billItemFieldNames() {
    QStringList names = columnsOf(billItemFields());
    // Position 2 puts the account after code and name: code, name, account, compint, xarea.
    names.insert(2, kBillItemAccountField);
    return names;
}

QString accountNameOf(Database& db, const QString& accountCode) {
    // When accounts share a code the lowest record wins, as in the type check below and the
    // store's lookup of acrecno, so all three mean the same account.
    return db
        .scalar(QStringLiteral("SELECT name FROM account WHERE code=:code ORDER BY record LIMIT 1"),
                {{":code", accountCode}})
        .toString();
}

QString enterBillItemField(Database& db, EditMode mode, BillItemRow& row, const QString& column,
                           const QString& text) {
    if (column == kBillItemAccountField) {
        const QString code = text.toUpper();
        if (QString p = typedTextProblem(
                code, columnWidth(QStringLiteral("account"), QStringLiteral("code")));
            !p.isEmpty())
            return p;
        // The code stays in the row even when no account has it; the rule called next gives the
        // message. Typed "ab1" is kept as "AB1".
        row.accountCode = code;
        return billItemFieldProblem(db, mode, row, column);
    }
    const QString problem =
        enterFieldText(row, fieldOf(billItemFields(), column), text, columnWidth(kTable, column));
    return problem.isEmpty() ? billItemFieldProblem(db, mode, row, column) : problem;
}

QString billItemFieldProblem(Database& db, EditMode mode, const BillItemRow& row,
                             const QString& column) {
    if (column == QLatin1String("code"))
        return uniqueCodeProblem(db, kTable, mode, row.code, row.record);
    if (column == kBillItemAccountField) {
        if (row.accountCode.trimmed().isEmpty())
            return master_msg::kFieldBlank;
        Query q = db.query(
            QStringLiteral("SELECT actype FROM account WHERE code=:code ORDER BY record LIMIT 1"),
            {{":code", row.accountCode}});
        if (!q.next())
            return master_msg::kCodeNotValid;
        return isControlAccountType(q.text(0)) ? master_msg::kControlAccount : QString();
    }
    return fieldValueProblem(row, fieldOf(billItemFields(), column));
}

std::vector<FieldProblem> billItemProblems(Database& db, EditMode mode, const BillItemRow& row) {
    std::vector<FieldProblem> problems;
    for (const QString& column : billItemFieldNames()) {
        const QString problem = billItemFieldProblem(db, mode, row, column);
        if (!problem.isEmpty())
            problems.push_back({column, problem});
    }
    return problems;
}
