#pragma once

#include <QString>
#include <optional>
#include <vector>

class Database;

// The property-type list: unique names, the types a property form may add on
// the fly, and the renames carried into the properties.
namespace property_types {

struct Type {
    qint64 record = 0;
    QString name;
};

inline const QString kAddQuestion =
    QStringLiteral("Property type not found. Do you wish to add it?");

std::vector<Type> list(Database& db);
std::optional<qint64> find(Database& db, const QString& name);
// The type's name; empty when there is no such type.
QString nameOf(Database& db, qint64 record);

// "Name cannot be blank", "Duplicate name found" or empty; `self` is the type
// being changed, which may keep its own name.
QString nameProblem(Database& db, const QString& name, std::optional<qint64> self = std::nullopt);

// Adds (no record) or renames a type and marks it changed; returns its record.
// A name problem is refused (Refusal on "name") with nothing written.
qint64 save(Database& db, std::optional<qint64> record, const QString& name);

// The refusal when a property still has the type, else empty once deleted.
QString remove(Database& db, qint64 record);

// Run when the browser of types closes: properties take the new names of the
// types renamed meanwhile, and the marks are cleared. Returns the properties changed.
int carryRenames(Database& db);

}  // namespace property_types
