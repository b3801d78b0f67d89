/*
 * Checks and converts what is typed into entry forms: dates, account codes and amounts. Refusals
 * come back as message text for the form to show, while typedAmount always yields an amount and
 * leaves limits to the field's own check.
 */
#include "masters/EntryChecks.h"

#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/NumberText.h"
#include "masters/AccountRules.h"

#include <cmath>

QString dateProblem(Database& db, const QDate& date) {
    if (!date.isValid())
        return message::kDateBlank;
    return dateInAllowedRange(db, date) ? QString() : message::kDateRange;
}

CodeCheck checkAccountCode(Database& db, const QString& code) {
    if (code.trimmed().isEmpty())
        return {.problem = message::kBlank};
    Query q = db.query(QStringLiteral("SELECT record, name, actype FROM account WHERE code=:code "
                                      "ORDER BY record LIMIT 1"),
                       {{":code", code.toUpper()}});
    if (!q.next())
        return {.problem = message::kInvalidCode};
    // A control account is refused with its record and name filled in, so callers must test the
    // problem, not the record.
    CodeCheck check{.record = q.integer(0), .name = q.text(1)};
    if (isControlAccountType(q.text(2)))
        check.problem = message::kControlAccount;
    return check;
}

Money typedAmount(const QString& text, Money blank) {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return blank;
    // The exact reading comes first, so that ordinary amounts never pass through floating point.
    if (const std::optional<Money> exact = Money::parse(typed))
        return *exact;
    const double number = textToNumber(typed);
    // Beyond every limit the rounding could not hold the number; any amount
    // past the limit is refused by the field's check just the same.
    if (std::abs(number) > kAmountLimit.toDouble())
        return number < 0 ? Money() - kAmountLimit - Money::fromCents(1)
                          : kAmountLimit + Money::fromCents(1);
    return Money::fromDouble(number);
}
