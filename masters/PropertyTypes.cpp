/*
 * Keeps the property types in proptype, along with the copy of the type's name that property rows
 * hold. A save writes the name and sets changed=1 but leaves the properties alone; carryRenames
 * later copies the names over and clears the marks. Until that run, a renamed type still has its
 * old name in the property rows.
 */
#include "masters/PropertyTypes.h"

#include "data/Database.h"
#include "data/ReferenceCheck.h"
#include "data/Refusal.h"
#include "data/Transaction.h"

namespace property_types {

std::vector<Type> list(Database& db) {
    std::vector<Type> types;
    Query q = db.query(QStringLiteral("SELECT record, name FROM proptype ORDER BY name, record"));
    while (q.next())
        types.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return types;
}

// Should several records share the name, the lowest record above 0 is taken.
std::optional<qint64> find(Database& db, const QString& name) {
    const QVariant record = db.scalar(
        QStringLiteral(
            "SELECT record FROM proptype WHERE name=:name AND record>0 ORDER BY record LIMIT 1"),
        {{":name", name}});
    if (!record.isValid())
        return std::nullopt;
    return record.toLongLong();
}

QString nameOf(Database& db, qint64 record) {
    return db
        .scalar(QStringLiteral("SELECT name FROM proptype WHERE record=:record"),
                {{":record", record}})
        .toString();
}

// The name is matched as typed; trimming serves only the blank test. With self 5, a hit on record
// 5 is passed over and a hit on 8 is a duplicate; without self the first hit is enough.
QString nameProblem(Database& db, const QString& name, std::optional<qint64> self) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("Name cannot be blank");
    Query q = db.query(QStringLiteral("SELECT record FROM proptype WHERE name=:name AND record>0"),
                       {{":name", name}});
    while (q.next()) {
        if (!self || q.value(0).toLongLong() != *self)
            return QStringLiteral("Duplicate name found");
    }
    return {};
}

qint64 save(Database& db, std::optional<qint64> record, const QString& name) {
    if (const QString problem = nameProblem(db, name, record); !problem.isEmpty())
        throw Refusal(problem, QStringLiteral("name"));
    if (!record) {
        db.execute(QStringLiteral("INSERT INTO proptype (name, changed) VALUES (:name, 1)"),
                   {{":name", name}});
        return db.lastInsertId();
    }
    db.execute(QStringLiteral("UPDATE proptype SET name=:name, changed=1 WHERE record=:record"),
               {{":name", name}, {":record", *record}});
    return *record;
}

QString remove(Database& db, qint64 record) {
    Transaction tx(db);
    // The usage check and the delete share one transaction, and a refusal returns before the
    // commit.
    if (isRecordInUse(db, record, MasterTable::PropertyTypes))
        return QStringLiteral("This record cannot be deleted because it is being used");
    db.execute(QStringLiteral("DELETE FROM proptype WHERE record=:record"), {{":record", record}});
    tx.commit();
    return {};
}

int carryRenames(Database& db) {
    Transaction tx(db);
    // This must run before the marks are cleared, since changed<>0 selects the types. If type 4
    // was renamed and three properties have typerecno 4, all three are rewritten and counted.
    const int changed = db.execute(
        QStringLiteral("UPDATE property SET proptype=(SELECT t.name FROM proptype t WHERE "
                       "t.record=property.typerecno) "
                       "WHERE typerecno IN (SELECT record FROM proptype WHERE changed<>0)"));
    db.execute(QStringLiteral("UPDATE proptype SET changed=0 WHERE changed<>0"));
    tx.commit();
    return changed;
}

}  // namespace property_types
