/*
 * Defines the client form's fields and the rules for their values. Entering a field converts the
 * text into the row and then applies the field's rule; saving applies the same rules to the whole
 * row. The code and the interest method have rules of their own, and the other fields follow the
 * flags in the field table. Two small helpers build texts for the form from the row and from the
 * clicked stop flags.
 */
#include "masters/ClientRules.h"

namespace {

const QString kTable = QStringLiteral("client");

using Field = RowField<ClientRow>;

}  // namespace

const std::vector<RowField<ClientRow>>& clientFields() {
    // The order here is also the order in which clientProblems reports. The default texts of the
    // silent fields match a new ClientRow, for example "10.00" for 1000 cents and "1.00" for 100
    // cents, so change both places together.
    static const std::vector<Field> fields = {
        {"code", &ClientRow::code, kRequiredField},
        {"stopbill", &ClientRow::stopbill},
        {"name", &ClientRow::name, kRequiredField},
        {"add1", &ClientRow::add1, kRequiredField},
        {"add2", &ClientRow::add2, kRequiredField},
        {"add3", &ClientRow::add3},
        {"tel1", &ClientRow::tel1, kRequiredField},
        {"tel2", &ClientRow::tel2},
        {"fax", &ClientRow::fax},
        {"crlimit", &ClientRow::crlimit, kNotNegative, "0"},
        {"terms", &ClientRow::terms, kNotNegative, "0"},
        {"contact", &ClientRow::contact, kRequiredField},
        {"email", &ClientRow::email},
        {"propname", &ClientRow::propname, kRequiredField},
        {"proptype", &ClientRow::proptype, kRequiredField | kUpperField},
        {"netlet", &ClientRow::netlet, kNotNegative, "0"},
        {"measure", &ClientRow::measure, kUpperField, "SQ FT"},
        {"daysb4int", &ClientRow::daysb4int, kSilentDefault, "14"},
        {"intpyear", &ClientRow::intpyear, kSilentDefault | kRateField, "10.00"},
        {"minint4dn", &ClientRow::minint4dn, kSilentDefault, "1.00"},
        {"whenint", &ClientRow::whenint, kFreeField, "13"},
        {"gracedays", &ClientRow::gracedays, kSilentDefault, "14"},
        {"stopint", &ClientRow::stopint},
    };
    return fields;
}

const QStringList& interestMethods() {
    // A new method must be added here and in the text that isInterestMethod searches, or the
    // drop-down would offer a choice that is refused.
    static const QStringList methods = {QStringLiteral("13"), QStringLiteral("14"),
                                        QStringLiteral("23"), QStringLiteral("24")};
    return methods;
}

bool isInterestMethod(const QString& text) {
    // The underscores on both sides stop a part of a number from matching: "13" becomes "_13_" and
    // is found, while "3" becomes "_3_" and is not. Empty text becomes "__" and is refused as
    // well.
    return QStringLiteral("_13_14_23_24_").contains(QLatin1Char('_') + text + QLatin1Char('_'));
}

QString enterInterestMethod(int& method, const QString& text, bool zeroIsBlank) {
    const QString t = text.trimmed();
    // Blank text gives 13 in either case. "0" gives 13 when zeroIsBlank is set; otherwise it goes
    // on to the check and is refused. A refused text leaves method as it was.
    if (t.isEmpty() || (zeroIsBlank && t == QLatin1String("0"))) {
        method = 13;
        return {};
    }
    if (!isInterestMethod(t))
        return master_msg::kBadMethod;
    method = t.toInt();
    return {};
}

QString enterClientField(Database& db, EditMode mode, ClientRow& row, const QString& column,
                         const QString& text) {
    // The drop-down allows free typing, yet only the four combinations mean
    // anything to the interest run and to the debtors that copy the method.
    if (column == QLatin1String("whenint"))
        return enterInterestMethod(row.whenint, text, true);
    const QString problem =
        enterFieldText(row, fieldOf(clientFields(), column), text, columnWidth(kTable, column));
    // The value rule runs after the text was accepted, because it reads the row and not the text.
    return problem.isEmpty() ? clientFieldProblem(db, mode, row, column) : problem;
}

QString clientFieldProblem(Database& db, EditMode mode, const ClientRow& row,
                           const QString& column) {
    if (column == QLatin1String("code"))
        return uniqueCodeProblem(db, kTable, mode, row.code, row.record, master_msg::kCodeBlank);
    // The number is checked again here since the row may hold a method that did not come through
    // the entry function.
    if (column == QLatin1String("whenint"))
        return isInterestMethod(QString::number(row.whenint)) ? QString() : master_msg::kBadMethod;
    return fieldValueProblem(row, fieldOf(clientFields(), column));
}

std::vector<Problem> clientProblems(Database& db, EditMode mode, const ClientRow& row) {
    std::vector<Problem> problems;
    for (const Field& def : clientFields()) {
        const QString column = QLatin1String(def.column);
        const QString problem = clientFieldProblem(db, mode, row, column);
        if (!problem.isEmpty())
            problems.push_back({problem, column});
    }
    return problems;
}

QString clientInterestCaption(const ClientRow& row) {
    return QStringLiteral("Code: ") + row.code + QStringLiteral(", Name: ") + row.name;
}

QString stopFlagQuestion(bool stopBillClicked, bool stopInterestClicked) {
    const QString q = QStringLiteral("\"");
    QStringList fields;
    // With both flags the names are joined as "Stop Bill Issuance" and "Stop Interest
    // Computation"; with one flag the name stands alone, without the "and".
    if (stopBillClicked)
        fields << q + QStringLiteral("Stop Bill Issuance") + q;
    if (stopInterestClicked)
        fields << q + QStringLiteral("Stop Interest Computation") + q;
    if (fields.isEmpty())
        return {};
    return QStringLiteral("You have made change(s) to the ") +
           fields.join(QStringLiteral(" and ")) +
           QStringLiteral(" field(s). Do you wish to update the ") + q + QStringLiteral("Stop") +
           q + QStringLiteral(" fields of all debtors under this client?");
}
