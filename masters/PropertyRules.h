#pragma once

#include <QDate>
#include <QString>
#include <optional>

class Database;

// The field checks of the property form; each returns the mark's reason, or
// empty when the field is right.
namespace property_rules {

QString blankProblem(const QString& text);
// Land and built-up area: a whole number above 0.
QString areaProblem(const QString& text);
QString priceProblem(const QString& text);
// Code not blank and no other property with it; `self` is the property being changed.
QString codeProblem(Database& db, const QString& code, std::optional<qint64> self);
// Within the accounting period of the preferences.
QString listedProblem(Database& db, const QDate& listed);

// A spin field left blank takes its lowest value.
int spinValue(const QString& text, int lowest);

// The list fields and what they store; availability is shown "Sale"/"Rent"
// and stored "S"/"R".
QString availabilityCode(const QString& shown);
QString availabilityText(const QString& stored);

}  // namespace property_rules
