#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The one reader of the entry files of `import` and `post`: both refuse what
// they cannot read with a Refusal, so a file is judged the same way by each.

// The entries of the file: a JSON array. Refused when the file cannot be read,
// is no JSON or holds no array.
QJsonArray readJsonEntries(const QString& path);

// The value under `key` as the text an operator would have typed into the
// field (see jsonFieldText); a value that cannot stand for typed text is
// refused on `field`, or on `key` when no field is named.
QString entryText(const QJsonObject& entry, const QString& key, const QString& field = {});
