#pragma once

#include <QString>

// Where property pictures are kept and how a chosen picture is named in the
// property row.
namespace property_pictures {

// The folder the picture dialog starts in: "propimg" in the data directory.
QString folder(const QString& dataDirectory);
// Creates the folder when it is missing; false when it cannot be made.
bool ensureFolder(const QString& dataDirectory);

// What the property keeps for a chosen file: the path relative to the data
// directory when the file lies inside it, else the full path. The column is
// short, and a full path into a deep data directory would be cut and lose the
// picture; a relative one also survives moving the data directory.
QString storedPath(const QString& dataDirectory, const QString& chosenFile);
// The file a kept path names.
QString filePath(const QString& dataDirectory, const QString& storedPath);
// Empty, or why the path cannot be kept whole.
QString pathProblem(const QString& storedPath);

}  // namespace property_pictures
