/*
 * Keeps a version text in a fixed 21-byte field and reports a check as needed when the stored and
 * the expected field differ.
 */
#include "data/VersionFile.h"

#include <QDir>
#include <QFile>

namespace version_file {

QString path(const QString& dataDirectory) {
    return QDir(dataDirectory).filePath(QStringLiteral("version.chk"));
}

QByteArray programField(const QString& version) {
    QByteArray field(kFieldSize, '\0');
    // Cut to 20 characters so the blank still fits: "1.2" takes 4 bytes and leaves 17 zeros.
    const QByteArray text = version.toLatin1().left(kFieldSize - 1) + ' ';
    field.replace(0, text.size(), text);
    return field;
}

QByteArray storedField(const QString& dataDirectory) {
    QByteArray field(kFieldSize, '\0');
    // With no readable file this text stays. It has no blank while programField always adds one,
    // so the two differ and needsCheck is true.
    field.replace(0, 11, "AlwaysCheck");
    QFile file(path(dataDirectory));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(kFieldSize - 1);
        field.replace(0, head.size(), head);
    }
    return field;
}

bool needsCheck(const QString& dataDirectory, const QString& version) {
    return storedField(dataDirectory) != programField(version);
}

bool write(const QString& dataDirectory, const QString& version) {
    QFile file(path(dataDirectory));
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return file.write(programField(version)) == kFieldSize;
}

bool remove(const QString& dataDirectory) {
    QFile file(path(dataDirectory));
    return !file.exists() || file.remove();
}

}  // namespace version_file
