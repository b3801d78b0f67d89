/*
 * Checks single fields of a property and converts between shown and stored values. The checks
 * return an empty text for a good value; codeProblem and listedProblem also read the database, and
 * none of the functions writes anything.
 */
#include "masters/PropertyRules.h"

#include "data/Database.h"
#include "data/Money.h"
#include "data/NumberText.h"
#include "data/PreferencesStore.h"

namespace property_rules {

QString blankProblem(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("Field cannot be blank") : QString();
}

QString areaProblem(const QString& text) {
    return textToInteger(text) > 0 ? QString() : QStringLiteral("Field must be more than 0");
}

QString priceProblem(const QString& text) {
    // Text that is no amount gets the same message as zero. The comparison is in cents, so 0.01 is
    // the lowest price accepted.
    const std::optional<Money> price = Money::parse(text.trimmed());
    return price && price->cents() > 0 ? QString() : QStringLiteral("Field must be more than 0.00");
}

QString codeProblem(Database& db, const QString& code, std::optional<qint64> self) {
    if (const QString blank = blankProblem(code); !blank.isEmpty())
        return blank;
    // Only rows with a record number above 0 count as holders of a code.
    Query q = db.query(QStringLiteral("SELECT record FROM property WHERE code=:code AND record>0"),
                       {{":code", code}});
    while (q.next()) {
        // Without `self`, as for a new property, any row found is a duplicate. With it the
        // property's own row is passed over and the search goes on to the next.
        if (!self || q.value(0).toLongLong() != *self)
            return QStringLiteral("Duplicate code found");
    }
    return {};
}

QString listedProblem(Database& db, const QDate& listed) {
    if (!listed.isValid())
        return QStringLiteral("Date cannot be blank");
    const Preferences prefs = PreferencesStore(db).load();
    const QDate from = prefs.date1;
    const QDate to = prefs.date2;
    // Both ends of the range are allowed dates. An end that is not set leaves that side open, so
    // with neither set every valid date passes.
    if ((from.isValid() && listed < from) || (to.isValid() && listed > to)) {
        return QStringLiteral("Date is not within the allowed date range");
    }
    return {};
}

int spinValue(const QString& text, int lowest) {
    // A value below the limit is raised to it: 0 with a lowest value of 1 gives 1.
    return text.trimmed().isEmpty() ? lowest : std::max(lowest, textToInteger(text));
}

QString availabilityCode(const QString& shown) {
    // Anything but exactly "Rent" is stored as S, and availabilityText likewise shows anything but
    // R as "Sale".
    return shown == QLatin1String("Rent") ? QStringLiteral("R") : QStringLiteral("S");
}

QString availabilityText(const QString& stored) {
    return stored == QLatin1String("R") ? QStringLiteral("Rent") : QStringLiteral("Sale");
}

}  // namespace property_rules
