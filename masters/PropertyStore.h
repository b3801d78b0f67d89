#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

class Database;

// Writes property rows. Values are keyed by column name; amounts (price,
// storeys) are Money. Only the columns given are written, so fields another
// workstation changed meanwhile are kept.
namespace property_store {

// What a new property starts with beside the column defaults: the program
// date as its listing date and the first property type.
QVariantMap newProperty(Database& db, const QDate& programDate);

// The declared defaults of the columns, in the form load() returns them
// (amounts in cents), for a form showing a row not stored yet.
QVariantMap columnDefaults();

QVariantMap load(Database& db, qint64 record);
// The type's name is stored beside its record, as the browser shows it.
qint64 insert(Database& db, QVariantMap values);
void update(Database& db, qint64 record, QVariantMap edited);
void remove(Database& db, qint64 record);

}  // namespace property_store
