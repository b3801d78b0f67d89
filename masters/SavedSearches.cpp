/*
 * Stores named search conditions in srchcmd and reads the list of searchable fields from srchfld.
 * Both add and update run the name check first and throw a Refusal before any SQL is executed, so
 * a bad name leaves the table as it was. The script is stored as given and is not checked here.
 */
#include "masters/SavedSearches.h"

#include "data/Database.h"
#include "data/Refusal.h"

namespace saved_searches {

std::vector<Search> list(Database& db) {
    std::vector<Search> searches;
    Query q =
        db.query(QStringLiteral("SELECT record, name, script FROM srchcmd ORDER BY name, record"));
    while (q.next())
        searches.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    return searches;
}

std::vector<Field> fields(Database& db) {
    std::vector<Field> result;
    // The column name desc is quoted because DESC is an SQL keyword.
    Query q =
        db.query(QStringLiteral("SELECT \"desc\", fieldname, param FROM srchfld ORDER BY record"));
    while (q.next())
        result.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return result;
}

QString nameProblem(Database& db, const QString& name, std::optional<qint64> self) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("Name cannot be blank");
    Query q = db.query(QStringLiteral("SELECT record FROM srchcmd WHERE name=:name AND record>0"),
                       {{":name", name}});
    while (q.next()) {
        // When renaming search 3, a hit on record 3 is its own row and is skipped; a hit on 6 is a
        // duplicate. A new search has no self, so one hit is enough.
        if (!self || q.value(0).toLongLong() != *self)
            return QStringLiteral("Duplicate name found");
    }
    return {};
}

namespace {

void refuseName(const QString& problem) {
    if (!problem.isEmpty())
        throw Refusal(problem, QStringLiteral("name"));
}

}  // namespace

qint64 add(Database& db, const QString& name, const QString& script) {
    refuseName(nameProblem(db, name));
    // An empty script becomes a null QVariant, stored as NULL; a script of blanks is kept as it
    // is.
    db.execute(QStringLiteral("INSERT INTO srchcmd (name, script) VALUES (:name, :script)"),
               {{":name", name}, {":script", script.isEmpty() ? QVariant() : QVariant(script)}});
    return db.lastInsertId();
}

qint64 update(Database& db, std::optional<qint64> current, const QString& name,
              const QString& script) {
    // Here the returned record is a new one, so the caller needs it to treat the search as current
    // afterwards.
    if (!current)
        return add(db, name, script);
    refuseName(nameProblem(db, name, current));
    db.execute(QStringLiteral("UPDATE srchcmd SET name=:name, script=:script WHERE record=:record"),
               {{":name", name},
                {":script", script.isEmpty() ? QVariant() : QVariant(script)},
                {":record", *current}});
    return *current;
}

void remove(Database& db, qint64 record) {
    db.execute(QStringLiteral("DELETE FROM srchcmd WHERE record=:record"), {{":record", record}});
}

}  // namespace saved_searches
