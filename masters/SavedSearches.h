#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

// The stored search conditions of the property search and the help list of
// the fields a condition may use.
namespace saved_searches {

struct Search {
    qint64 record = 0;
    QString name;
    QString script;
};

struct Field {
    QString description;
    QString fieldName;
    QString example;
};

// The functions a condition may call; the search refuses any other.
inline const QStringList kConditionFunctions = {
    QStringLiteral("abs"),      QStringLiteral("coalesce"), QStringLiteral("date"),
    QStringLiteral("ifnull"),   QStringLiteral("iif"),      QStringLiteral("instr"),
    QStringLiteral("length"),   QStringLiteral("lower"),    QStringLiteral("ltrim"),
    QStringLiteral("max"),      QStringLiteral("min"),      QStringLiteral("nullif"),
    QStringLiteral("replace"),  QStringLiteral("round"),    QStringLiteral("rtrim"),
    QStringLiteral("strftime"), QStringLiteral("substr"),   QStringLiteral("trim"),
    QStringLiteral("upper")};

// The opening of the search help, above the list of fields.
inline const QString kHelpIntro =
    QStringLiteral(
        "You can perform searches based on one or more fields from the property table. Fields "
        "are either text or "
        "numeric. Text values are written in apostrophes (name='Villa Kasturi'), numbers bare "
        "(rooms>5); "
        "amounts are written as decimals (price<=200000). Conditions can be joined with and, or "
        "and not, and compare with like and between. The functions you can use are ") +
    kConditionFunctions.join(QStringLiteral(", ")) + QStringLiteral(".");

// The first fields of a search form with no saved searches.
inline const QString kNewName = QStringLiteral("New Name");
inline const QString kNewScript = QStringLiteral("rooms>5");

std::vector<Search> list(Database& db);
std::vector<Field> fields(Database& db);

// "Name cannot be blank", "Duplicate name found" or empty; `self` is the
// saved search being renamed, which may keep its own name.
QString nameProblem(Database& db, const QString& name, std::optional<qint64> self = std::nullopt);

// Each returns the record stored; a name problem is refused (Refusal on the
// field "name") and nothing is written.
qint64 add(Database& db, const QString& name, const QString& script);
// With no current saved search, Update adds one.
qint64 update(Database& db, std::optional<qint64> current, const QString& name,
              const QString& script);
void remove(Database& db, qint64 record);

}  // namespace saved_searches
