/*
 * Converts between the picture file an operator chooses and the text kept in the property row.
 * storedPath shortens a path inside the data directory, filePath turns the kept text back into a
 * usable path, and pathProblem compares its length with the column.
 */
#include "masters/PropertyPictures.h"

#include "data/Schema.h"

#include <QDir>
#include <QFileInfo>

namespace property_pictures {

QString folder(const QString& dataDirectory) {
    return QDir(dataDirectory).filePath(QStringLiteral("propimg"));
}

bool ensureFolder(const QString& dataDirectory) {
    return QDir().mkpath(folder(dataDirectory));
}

QString storedPath(const QString& dataDirectory, const QString& chosenFile) {
    if (chosenFile.isEmpty())
        return {};
    // Both paths are made canonical, so symbolic links or ".." parts do not make a file inside the
    // directory look as if it lay outside.
    const QDir data(QFileInfo(dataDirectory).canonicalFilePath());
    const QString chosen = QFileInfo(chosenFile).canonicalFilePath();
    // The canonical path is empty when the file does not exist. The full path is then kept, even
    // for a place inside the data directory.
    if (chosen.isEmpty())
        return QDir::cleanPath(QFileInfo(chosenFile).absoluteFilePath());
    const QString relative = data.relativeFilePath(chosen);
    // With data directory /d, /d/propimg/a.jpg is kept as propimg/a.jpg, while /e/a.jpg gives
    // ../e/a.jpg and is kept in full. On Windows a file on another drive has no relative path and
    // comes back absolute.
    if (!relative.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(relative))
        return relative;
    return chosen;
}

QString filePath(const QString& dataDirectory, const QString& storedPath) {
    if (storedPath.isEmpty())
        return {};
    if (QDir::isAbsolutePath(storedPath))
        return storedPath;
    return QDir(dataDirectory).filePath(storedPath);
}

QString pathProblem(const QString& storedPath) {
    const ColumnDef* column = findTable(QStringLiteral("property"))->column("picname");
    if (storedPath.size() <= column->width)
        return {};
    return QStringLiteral(
               "The picture's path is longer than %1 characters; move the picture "
               "into the folder PROPIMG of the data directory")
        .arg(column->width);
}

}  // namespace property_pictures
