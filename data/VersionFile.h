#pragma once

#include <QByteArray>
#include <QString>

// version.chk: 21 bytes holding the version of the program that last opened
// the data. Only the first 20 bytes are read back.
namespace version_file {

inline constexpr int kFieldSize = 21;

// The version text, one blank, then zero bytes.
QByteArray programField(const QString& version);
// "AlwaysCheck" and zero bytes, overlaid by the file's first 20 bytes.
QByteArray storedField(const QString& dataDirectory);
bool needsCheck(const QString& dataDirectory, const QString& version);
// Writes the 21 bytes at offset 0; a longer file keeps its tail.
bool write(const QString& dataDirectory, const QString& version);
bool remove(const QString& dataDirectory);
QString path(const QString& dataDirectory);

}  // namespace version_file
