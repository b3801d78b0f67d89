/*
 * Defines the fields of a debtor and the rules for each. Typed text goes through enterDebtorField,
 * which puts it into the row and returns the field's message; debtorProblems later runs
 * debtorFieldProblem over the same names without changing the row. The client code and the twelve
 * months are no entries of the field table, so each function that takes a column name deals with
 * them before looking there. Leaving the client code in add mode also overwrites the columns that
 * follow the client.
 */
#include "masters/DebtorRules.h"

#include "masters/ClientRules.h"
#include "masters/ClientStore.h"

namespace {

// Column widths for typed text come from this table, except for the client code, which is measured
// against the code column of client.
const QString kTable = QStringLiteral("ardata");

using Field = RowField<DebtorRow>;

}  // namespace

// DebtorStore builds its column list, its parameters and its reading from this one table, so an
// entry added here must also exist as a column of ardata. The order matters as well, because
// debtorFieldNames inserts the client by position.
const std::vector<RowField<DebtorRow>>& debtorFields() {
    static const std::vector<Field> fields = {
        {"code", &DebtorRow::code, kRequiredField},
        {"stopbill", &DebtorRow::stopbill},
        {"name", &DebtorRow::name, kRequiredField},
        {"add1", &DebtorRow::add1},
        {"add2", &DebtorRow::add2},
        {"add3", &DebtorRow::add3},
        {"tel1", &DebtorRow::tel1},
        {"tel2", &DebtorRow::tel2},
        {"fileref", &DebtorRow::fileref},
        {"remindint", &DebtorRow::remindint},
        {"contact", &DebtorRow::contact},
        {"email", &DebtorRow::email},
        {"tenure", &DebtorRow::tenure},
        {"bayno", &DebtorRow::bayno, kUpperField},
        {"dueday", &DebtorRow::dueday, kFreeField, "1", 1, 28},
        {"fnotice", &DebtorRow::fnotice, kFreeField, "1", 1, 28},
        {"area", &DebtorRow::area, kNotNegative | kRateField, "0"},
        {"measure", &DebtorRow::measure},
        {"acpayno", &DebtorRow::acpayno},
        {"acpayname", &DebtorRow::acpayname, kUpperField},
        {"crlimit", &DebtorRow::crlimit, kNotNegative, "0"},
        {"terms", &DebtorRow::terms, kNotNegative, "0"},
        {"mail1", &DebtorRow::mail1},
        {"mail2", &DebtorRow::mail2},
        {"mail3", &DebtorRow::mail3},
        {"location", &DebtorRow::location},
        {"floor", &DebtorRow::floor},
        {"remarks", &DebtorRow::remarks, kMultiLine},
        {"rentdep1", &DebtorRow::rentdep1},
        {"rentdep2", &DebtorRow::rentdep2},
        {"electdep1", &DebtorRow::electdep1},
        {"electdep2", &DebtorRow::electdep2},
        {"miscdep1", &DebtorRow::miscdep1},
        {"miscdep2", &DebtorRow::miscdep2},
        {"remcc1", &DebtorRow::remcc1},
        {"remcc2", &DebtorRow::remcc2},
        {"rematt1", &DebtorRow::rematt1},
        {"rematt2", &DebtorRow::rematt2},
        {"usetnint", &DebtorRow::usetnint},
        {"daysb4int", &DebtorRow::daysb4int, kFreeField, "0", 0, 999},
        {"intpyear", &DebtorRow::intpyear, kNotNegative | kRateField, "0"},
        {"whenint", &DebtorRow::whenint, kFreeField, "13"},
        {"gracedays", &DebtorRow::gracedays, kFreeField, "0", 0, 999},
        {"minint4dn", &DebtorRow::minint4dn, kNotNegative, "0"},
        {"stopint", &DebtorRow::stopint},
    };
    return fields;
}

QStringList debtorFieldNames() {
    QStringList names = columnsOf(debtorFields());
    // Index 3 puts the client after code, stopbill and name and before add1. Moving those first
    // entries of debtorFields shifts the client's place in the order of problems.
    names.insert(3, kDebtorClientField);
    for (int month = 1; month <= 12; ++month)
        names << QStringLiteral("mon%1").arg(month);
    return names;
}

int monthOfColumn(const QString& column) {
    if (!column.startsWith(QLatin1String("mon")))
        return 0;
    bool ok = false;
    const int month = column.mid(3).toInt(&ok);
    // Comparing with the rebuilt name accepts one spelling per month: "mon01" parses as 1 but
    // differs from "mon1", so it gives 0, as does "mon13" by its range.
    return ok && month >= 1 && month <= 12 && column == QStringLiteral("mon%1").arg(month) ? month
                                                                                           : 0;
}

// Qt takes the letter after & as the shortcut. The marked letters all differ, and July, October
// and December have none, so a new mark must avoid those in use.
const QStringList& monthCaptions() {
    static const QStringList captions = {
        QStringLiteral("&January"), QStringLiteral("&February"), QStringLiteral("&March"),
        QStringLiteral("A&pril"),   QStringLiteral("Ma&y"),      QStringLiteral("J&une"),
        QStringLiteral("July"),     QStringLiteral("Au&gust"),   QStringLiteral("Septem&ber"),
        QStringLiteral("October"),  QStringLiteral("Novembe&r"), QStringLiteral("December")};
    return captions;
}

DebtorRow newDebtorRow(const QString& clientCode) {
    DebtorRow row;
    row.clientCode = clientCode;
    return row;
}

// The columns set here and those in clientDefaultColumns must stay the same set; one added only
// here would change in the row while the form still showed the old value.
void copyClientDefaults(const ClientRow& client, DebtorRow& debtor) {
    debtor.location =
        leftCharacters(client.propname, columnWidth(kTable, QStringLiteral("location")));
    debtor.crlimit = client.crlimit;
    debtor.terms = client.terms;
    debtor.daysb4int = client.daysb4int;
    debtor.intpyear = client.intpyear;
    debtor.whenint = client.whenint;
    debtor.gracedays = client.gracedays;
    debtor.minint4dn = client.minint4dn;
    debtor.stopbill = client.stopbill;
    debtor.stopint = client.stopint;
}

const QStringList& clientDefaultColumns() {
    static const QStringList columns = {QStringLiteral("stopbill"),  QStringLiteral("crlimit"),
                                        QStringLiteral("terms"),     QStringLiteral("location"),
                                        QStringLiteral("daysb4int"), QStringLiteral("intpyear"),
                                        QStringLiteral("whenint"),   QStringLiteral("gracedays"),
                                        QStringLiteral("minint4dn"), QStringLiteral("stopint")};
    return columns;
}

// A blank or unknown code leaves clrecno at its previous value, so clrecno can be trusted to match
// clientCode only after an empty problem. DebtorStore::save looks the client up again for itself.
ClientCodeCheck checkDebtorClientCode(Database& db, EditMode mode, DebtorRow& row) {
    if (row.clientCode.trimmed().isEmpty())
        return {master_msg::kFieldBlank, master_msg::kInvalidCode};
    const std::optional<ClientRow> client = ClientStore(db).findByCode(row.clientCode);
    if (!client)
        return {master_msg::kCodeNotValid, master_msg::kInvalidCode};
    row.clrecno = client->record;
    // A stored debtor keeps its own terms and interest settings even when it is given another
    // client.
    if (mode == EditMode::Add)
        copyClientDefaults(*client, row);
    return {QString(), client->name};
}

// The first lines alone decide: add1 must hold text and mail1 must be blank. The three lines are
// then copied together, so mail2 and mail3 are replaced whatever they hold.
bool applyMailingDefault(EditMode mode, DebtorRow& row) {
    if (mode != EditMode::Add || row.add1.trimmed().isEmpty() || !row.mail1.trimmed().isEmpty())
        return false;
    row.mail1 = row.add1;
    row.mail2 = row.add2;
    row.mail3 = row.add3;
    return true;
}

QString enterDebtorField(Database& db, EditMode mode, DebtorRow& row, const QString& column,
                         const QString& text) {
    if (column == kDebtorClientField) {
        if (QString p = typedTextProblem(
                text, columnWidth(QStringLiteral("client"), QStringLiteral("code")));
            !p.isEmpty())
            return p;
        // The code is stored before it is looked up, so an unknown one stays in the row and is
        // reported again by debtorProblems. Text refused just above never reaches the row.
        row.clientCode = text;
        return checkDebtorClientCode(db, mode, row).problem;
    }
    if (const int month = monthOfColumn(column)) {
        const std::optional<bool> flag = readFlag(text);
        if (!flag)
            return master_msg::kNotFlag;
        // Months count from 1 and the array from 0, so "mon12" sets months[11].
        row.months[month - 1] = *flag;
        return {};
    }
    if (column == QLatin1String("whenint"))
        return enterInterestMethod(row.whenint, text, false);
    const QString problem =
        enterFieldText(row, fieldOf(debtorFields(), column), text, columnWidth(kTable, column));
    // The rule on the value runs only once the text has been accepted; otherwise it would judge
    // the value left from before.
    return problem.isEmpty() ? debtorFieldProblem(db, mode, row, column) : problem;
}

QString debtorFieldProblem(Database& db, EditMode mode, const DebtorRow& row,
                           const QString& column) {
    if (column == QLatin1String("code"))
        return uniqueCodeProblem(db, kTable, mode, row.code, row.record);
    if (column == kDebtorClientField) {
        // The client is checked afresh here because checkDebtorClientCode writes to the row and,
        // in add mode, would copy the defaults over the user's entries at every check.
        if (row.clientCode.trimmed().isEmpty())
            return master_msg::kFieldBlank;
        return ClientStore(db).findByCode(row.clientCode) ? QString() : master_msg::kCodeNotValid;
    }
    // A month is a plain yes or no, so neither value can be wrong.
    if (monthOfColumn(column))
        return {};
    if (column == QLatin1String("whenint"))
        return isInterestMethod(QString::number(row.whenint)) ? QString() : master_msg::kBadMethod;
    return fieldValueProblem(row, fieldOf(debtorFields(), column));
}

// Checking goes on after a failure, giving at most one problem per field, in the order of
// debtorFieldNames. The code and client rules read the database, which is why DebtorEditor::save
// calls this inside its transaction.
std::vector<Problem> debtorProblems(Database& db, EditMode mode, const DebtorRow& row) {
    std::vector<Problem> problems;
    for (const QString& column : debtorFieldNames()) {
        const QString problem = debtorFieldProblem(db, mode, row, column);
        if (!problem.isEmpty())
            problems.push_back({problem, column});
    }
    return problems;
}

// Every unsaved debtor has record 0, so without the provisional number two workstations adding at
// once would share one set of items.
qint64 standingItemOwner(EditMode mode, qint64 debtorRecord, qint64 provisionalNumber) {
    return mode == EditMode::Add ? provisionalNumber : debtorRecord;
}
