/*
 * Holds the field lists and checks for accounts and adjustment types. Entering a field stores the
 * text in the row first and then judges the row, and checking a whole row runs the same judgement
 * over every listed column, so both ways give the same messages. Codes and account types have
 * checks of their own that may query the database; the remaining columns follow the general rules
 * attached to their field. An empty message means valid throughout.
 */
#include "masters/AccountRules.h"

#include "data/Database.h"
#include "data/ModuleCodes.h"

#include <functional>

namespace {

const QString kAccounts = QStringLiteral("account");
const QString kAdjustmentTypes = QStringLiteral("adjtype");

bool typeIsListed(const QString& type) {
    for (const AccountType& t : accountTypes()) {
        if (t.code == type)
            return true;
    }
    return false;
}

// Only one account of the type, and that one the account being edited.
bool singleTypeIsFree(Database& db, const QString& type, qint64 record) {
    // Rows whose record is not positive are left out of the search and so do not use up a type.
    Query q = db.query(QStringLiteral("SELECT record FROM account WHERE actype=:type AND record>0"),
                       {{":type", type}});
    if (!q.next())
        return true;
    // If record 7 holds DR, editing record 7 passes, while record 9 or a new row with record 0
    // does not. The last call to next looks for a second holder; if there is one, even record 7 is
    // refused.
    return q.integer(0) == record && record > 0 && !q.next();
}

// Goes through all columns in the order of the field list and collects every message, so the user
// sees all problems at once and not just the first.
template <typename Row>
std::vector<FieldProblem> problemsOf(const std::vector<RowField<Row>>& fields,
                                     const std::function<QString(const QString&)>& problem) {
    std::vector<FieldProblem> problems;
    for (const QString& column : columnsOf(fields)) {
        const QString message = problem(column);
        if (!message.isEmpty())
            problems.push_back({column, message});
    }
    return problems;
}

}  // namespace

const std::vector<AccountType>& accountTypes() {
    static const std::vector<AccountType> types = {
        {QStringLiteral("IN"), QStringLiteral("Income")},
        {QStringLiteral("EX"), QStringLiteral("Expense")},
        {QStringLiteral("BK"), QStringLiteral("Bank")},
        {QStringLiteral("DR"), QStringLiteral("Debtors' Control")},
        {QStringLiteral("CR"), QStringLiteral("Creditors' Control")},
        {QStringLiteral("CL"), QStringLiteral("Clients' Control")},
        {QStringLiteral("OB"), QStringLiteral("Opening Balance Control")},
        {QStringLiteral("OT"), QStringLiteral("Others")},
    };
    return types;
}

// The comparison is exact, so "dr" is not a control type. Text typed into the form is put in upper
// case before it gets here; a type from elsewhere must already be so.
bool isControlAccountType(const QString& type) {
    return type == QLatin1String("DR") || type == QLatin1String("CR") ||
           type == QLatin1String("CL") || type == QLatin1String("OB");
}

// Differs from the control types by CL alone: an office may have several clients' control
// accounts.
bool isSingleAccountType(const QString& type) {
    return type == QLatin1String("DR") || type == QLatin1String("CR") ||
           type == QLatin1String("OB");
}

bool isAdjustmentTypeLayout(qint64 moduleCode) {
    // Both ends count, so any module code numbered between the two is treated as an adjustment
    // type as well.
    return moduleCode >= module::kAddAdjustmentTypes &&
           moduleCode <= module::kChangeAdjustmentTypes;
}

// One list serves text entry, the whole-row check and the store, so a column added here reaches
// all three. The account type is not marked as required because empty text is replaced by its
// default, IN.
const std::vector<RowField<AccountRow>>& accountFields() {
    static const std::vector<RowField<AccountRow>> fields = {
        {"code", &AccountRow::code, kRequiredField | kUpperField},
        {"name", &AccountRow::name, kRequiredField},
        {"actype", &AccountRow::actype, kUpperField, "IN"},
        {"incexp", &AccountRow::incexp},
        {"retaindet", &AccountRow::retaindet},
    };
    return fields;
}

const std::vector<RowField<AdjustmentTypeRow>>& adjustmentTypeFields() {
    static const std::vector<RowField<AdjustmentTypeRow>> fields = {
        {"code", &AdjustmentTypeRow::code, kRequiredField | kUpperField},
        {"name", &AdjustmentTypeRow::name, kRequiredField},
    };
    return fields;
}

QString enterAccountField(Database& db, EditMode mode, AccountRow& row, const QString& column,
                          const QString& text) {
    const QString problem =
        enterFieldText(row, fieldOf(accountFields(), column), text, columnWidth(kAccounts, column));
    // The second check reads the row and not the typed text, so it makes sense only once the text
    // has been stored without a problem. A text that fails the first check is reported at once,
    // without a query.
    return problem.isEmpty() ? accountFieldProblem(db, mode, row, column) : problem;
}

QString accountFieldProblem(Database& db, EditMode mode, const AccountRow& row,
                            const QString& column) {
    // The row's record goes along with the code, as the check has to tell the row being edited
    // from the others.
    if (column == QLatin1String("code"))
        return uniqueCodeProblem(db, kAccounts, mode, row.code, row.record);
    if (column == QLatin1String("actype")) {
        // The drop-down offers only the listed types; anything else comes from outside.
        if (!typeIsListed(row.actype))
            return QStringLiteral("Account type '%1' is not valid").arg(row.actype);
        // Asked only after the type is known to be listed, and only for DR, CR and OB, so an
        // ordinary type costs no query.
        if (isSingleAccountType(row.actype) && !singleTypeIsFree(db, row.actype, row.record))
            return QStringLiteral("Account type '%1' has already been used").arg(row.actype);
        return {};
    }
    return fieldValueProblem(row, fieldOf(accountFields(), column));
}

std::vector<FieldProblem> accountProblems(Database& db, EditMode mode, const AccountRow& row) {
    // The database, mode and row are captured by reference, which is sound because problemsOf
    // calls the function only while it runs and does not keep it.
    return problemsOf(accountFields(), [&](const QString& column) {
        return accountFieldProblem(db, mode, row, column);
    });
}

QString enterAdjustmentTypeField(Database& db, EditMode mode, AdjustmentTypeRow& row,
                                 const QString& column, const QString& text) {
    const QString problem = enterFieldText(row, fieldOf(adjustmentTypeFields(), column), text,
                                           columnWidth(kAdjustmentTypes, column));
    return problem.isEmpty() ? adjustmentTypeFieldProblem(db, mode, row, column) : problem;
}

QString adjustmentTypeFieldProblem(Database& db, EditMode mode, const AdjustmentTypeRow& row,
                                   const QString& column) {
    // Codes are compared within adjtype, not account, so an account and an adjustment type are not
    // checked against each other. The name has no special rule and takes the general one.
    if (column == QLatin1String("code"))
        return uniqueCodeProblem(db, kAdjustmentTypes, mode, row.code, row.record);
    return fieldValueProblem(row, fieldOf(adjustmentTypeFields(), column));
}

std::vector<FieldProblem> adjustmentTypeProblems(Database& db, EditMode mode,
                                                 const AdjustmentTypeRow& row) {
    return problemsOf(adjustmentTypeFields(), [&](const QString& column) {
        return adjustmentTypeFieldProblem(db, mode, row, column);
    });
}
