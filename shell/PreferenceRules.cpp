/*
 * Holds the rules for the fields of the preferences form: date pairs, bounded numbers and default
 * account codes. The checks return texts for the form to show, and an empty reason means the field
 * is valid. Account codes and record numbers are translated both ways through the account table.
 */
#include "shell/PreferenceRules.h"

#include "data/Database.h"

#include <algorithm>

namespace {

const QString kDateOrder =
    QStringLiteral("Starting date must be earlier than or equal to the ending date");

bool isControlType(const QString& actype) {
    const QString type = actype.trimmed();
    return type == QLatin1String("DR") || type == QLatin1String("CR") ||
           type == QLatin1String("CL");
}

}  // namespace

DatePairMarks checkDatePair(const EnteredDate& first, const EnteredDate& second, DateSide left) {
    DatePairMarks marks{enteredDateProblem(first), enteredDateProblem(second)};
    if (!marks.first.isEmpty() || !marks.second.isEmpty())
        return marks;
    // The order is judged only when both dates are valid by themselves. Equal dates pass.
    if (second.date < first.date) {
        (left == DateSide::First ? marks.first : marks.second) = kDateOrder;
    }
    return marks;
}

int spinValue(const QString& text, SpinLimits limits) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return limits.lowest;
    // Clamping happens in 64 bits, before the cast, so a huge number cannot wrap. With limits 2000
    // to 2999, "3500" gives 2999 and "abc" gives 2000.
    return static_cast<int>(std::clamp<qint64>(value, limits.lowest, limits.highest));
}

AccountCodeCheck checkDefaultAccountCode(Database& db, const QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return {QString(), QStringLiteral("Field cannot be blank")};
    Query q = db.query(
        QStringLiteral("SELECT name, actype FROM account WHERE code=:code ORDER BY record LIMIT 1"),
        {{QStringLiteral(":code"), trimmed}});
    if (!q.next())
        return {QStringLiteral("Invalid code"), QStringLiteral("Code is not valid")};
    if (isControlType(q.text("actype"))) {
        // The account exists, so its name is still returned beside the reason.
        return {q.text("name"), QStringLiteral("Account code cannot be of control types")};
    }
    return {q.text("name"), QString()};
}

QString accountCodeOf(Database& db, qint64 record) {
    return db
        .scalar(QStringLiteral("SELECT code FROM account WHERE record=:record"),
                {{QStringLiteral(":record"), record}})
        .toString();
}

qint64 accountRecordOf(Database& db, const QString& code) {
    const QVariant record = db.scalar(
        QStringLiteral("SELECT record FROM account WHERE code=:code ORDER BY record LIMIT 1"),
        {{QStringLiteral(":code"), code.trimmed()}});
    return record.isValid() ? record.toLongLong() : -1;
}
