/*
 * Reads and writes property rows as maps from column name to value, so an update touches only the
 * columns the caller puts in, plus the type's name. insert and update check the names, copy in the
 * type's name, build the statement from the map's keys and bind the values by name. Loading an
 * unknown record gives an empty map.
 */
#include "masters/PropertyStore.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "data/Transaction.h"

namespace property_store {

namespace {

const TableDef& table() {
    return *findTable(QStringLiteral("property"));
}

// Column names come from the caller's code, never from typed text; an unknown
// one is a programming fault.
void checkColumns(const QVariantMap& values) {
    // The names become part of the SQL text, so this must run before a statement is built.
    // "record" is refused although the table has it: it identifies the row and is not for callers
    // to set.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key() == QLatin1String("record") || !table().column(it.key().toStdString())) {
            throw DbError(QStringLiteral("property has no column %1").arg(it.key()));
        }
    }
}

// The row keeps the type's name beside its record number. Whenever the number is written the name
// is looked up again, replacing any name the caller supplied; without the number the name is left
// alone.
void withTypeName(Database& db, QVariantMap& values) {
    if (!values.contains(QStringLiteral("typerecno")))
        return;
    values.insert(QStringLiteral("proptype"),
                  db.scalar(QStringLiteral("SELECT name FROM proptype WHERE record=:record"),
                            {{":record", values.value(QStringLiteral("typerecno"))}}));
}

// Empty optional text is stored as NULL.
SqlParams params(const QVariantMap& values) {
    SqlParams p;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant& v = it.value();
        // Only texts are treated this way: a 0 or false is a real value and is bound as it is.
        const bool emptyText = v.typeId() == QMetaType::QString && v.toString().isEmpty();
        p.push_back({QLatin1Char(':') + it.key(), emptyText ? QVariant() : v});
    }
    return p;
}

}  // namespace

// Suggests the first property type by name, with the lower record number deciding between equal
// names. If there are no types the key is left out altogether. Nothing is written to the database.
QVariantMap newProperty(Database& db, const QDate& programDate) {
    QVariantMap values;
    values.insert(QStringLiteral("listed"), programDate);
    const QVariant type =
        db.scalar(QStringLiteral("SELECT record FROM proptype ORDER BY name, record LIMIT 1"));
    if (type.isValid())
        values.insert(QStringLiteral("typerecno"), type);
    return values;
}

QVariantMap columnDefaults() {
    QVariantMap values;
    for (const ColumnDef& c : table().columns) {
        // Columns without a default are left out of the map, so a missing key means "no default"
        // and not an empty value.
        if (!c.defaultText)
            continue;
        const QString name = QString::fromLatin1(c.name.data(), qsizetype(c.name.size()));
        const QString text = QString::fromLatin1(c.defaultText);
        switch (c.type) {
            case ColumnType::Decimal2:
                // Amounts are held as whole cents: a default of 12.50 becomes 1250. A text that is
                // no amount becomes 0.
                values.insert(name, qlonglong(Money::parse(text).value_or(Money()).cents()));
                break;
            case ColumnType::Integer:
                values.insert(name, text.toLongLong());
                break;
            case ColumnType::Boolean:
                values.insert(name, text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
                break;
            default:
                // Text defaults are cut to the column's width; a width of 0 means there is none to
                // cut to.
                values.insert(name, text.left(c.width > 0 ? c.width : text.size()));
        }
    }
    return values;
}

QVariantMap load(Database& db, qint64 record) {
    QVariantMap values;
    Query q = db.query(QStringLiteral("SELECT * FROM property WHERE record=:record"),
                       {{":record", record}});
    if (!q.next())
        return values;
    // Values are taken by position from SELECT *, so the database table must have its columns in
    // the same order as the schema definition. A column inserted in only one of them would shift
    // every value after it.
    for (int i = 0; i < static_cast<int>(table().columns.size()); ++i) {
        const ColumnDef& c = table().columns[static_cast<std::size_t>(i)];
        values.insert(QString::fromLatin1(c.name.data(), static_cast<qsizetype>(c.name.size())),
                      q.value(i));
    }
    return values;
}

// Takes the map by value because withTypeName adds to it; the caller's copy stays as it was.
qint64 insert(Database& db, QVariantMap values) {
    checkColumns(values);
    // Opened before the type's name is read, so the lookup and the write belong to one
    // transaction.
    Transaction tx(db);
    withTypeName(db, values);
    QStringList columns;
    QStringList names;
    for (const QString& key : values.keys()) {
        columns << schema_sql::quoted(key.toStdString());
        names << QLatin1Char(':') + key;
    }
    db.execute(QStringLiteral("INSERT INTO property (%1) VALUES (%2)")
                   .arg(columns.join(", "), names.join(", ")),
               params(values));
    const qint64 record = db.lastInsertId();
    tx.commit();
    return record;
}

void update(Database& db, qint64 record, QVariantMap edited) {
    checkColumns(edited);
    // With no columns the SET list would be empty and the statement invalid.
    if (edited.isEmpty())
        return;
    Transaction tx(db);
    withTypeName(db, edited);
    QStringList sets;
    for (const QString& key : edited.keys())
        sets << schema_sql::quoted(key.toStdString()) + QStringLiteral("=:") + key;
    SqlParams p = params(edited);
    // Cannot collide with an edited column, since checkColumns has refused the key "record".
    p.push_back({QStringLiteral(":record"), record});
    db.execute(QStringLiteral("UPDATE property SET %1 WHERE record=:record").arg(sets.join(", ")),
               p);
    tx.commit();
}

// A record that does not exist is passed over without an error. The single statement needs no
// explicit transaction.
void remove(Database& db, qint64 record) {
    db.execute(QStringLiteral("DELETE FROM property WHERE record=:record"), {{":record", record}});
}

}  // namespace property_store
