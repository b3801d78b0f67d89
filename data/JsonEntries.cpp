/*
 * Reads a JSON file into its array of entries, then one entry's values as typed text. Each failure
 * leaves as a Refusal, so callers get either a usable value or an exception.
 */
#include "data/JsonEntries.h"

#include "data/JsonText.h"
#include "data/Refusal.h"

#include <QFile>
#include <QJsonDocument>

QJsonArray readJsonEntries(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Refusal(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        throw Refusal(QStringLiteral("%1 is no JSON: %2 at offset %3")
                          .arg(path, parse.errorString())
                          .arg(parse.offset));
    }
    if (!document.isArray())
        throw Refusal(QStringLiteral("%1 holds no JSON array of entries").arg(path));
    return document.array();
}

QString entryText(const QJsonObject& entry, const QString& key, const QString& field) {
    const JsonText read = jsonFieldText(entry.value(key));
    // An absent key is no problem and gives blank text, so whether a field is required is for the
    // caller to check.
    if (!read.problem.isEmpty())
        throw Refusal(read.problem, field.isEmpty() ? key : field);
    return read.text;
}
