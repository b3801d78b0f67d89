/*
 * Probes whether a file can be made, clears directories and restores the current directory.
 * Deletion is best effort: a file or directory that stays behind is not reported.
 */
#include "data/FileUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QFile::Permissions kWritable = QFile::WriteOwner | QFile::WriteUser;

void removeFile(const QString& path) {
    if (QFile::remove(path))
        return;
    // A read-only file resists deletion on some file systems.
    QFile::setPermissions(path, QFile::permissions(path) | kWritable);
    QFile::remove(path);
}

}  // namespace

bool canCreateFile(const QString& path) {
    if (QFileInfo::exists(path))
        return true;
    QFile file(path);
    // NewOnly fails if the file has appeared since the check above, so the removal below can only
    // hit a file made here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    file.remove();
    return true;
}

void deleteFilesByMask(const QString& directory, const QString& mask, bool recursive) {
    QDir dir(directory);
    // Operators and old settings write "*.*" for every file, dotless names included.
    const QString pattern = mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
    const auto files = dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files)
        removeFile(dir.filePath(name));
    if (!recursive)
        return;
    // Links to directories are left out, so the recursion does not empty a directory elsewhere.
    const auto subdirectories =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : subdirectories) {
        // The mask holds for the top directory only: "*.tmp" with recursion still deletes every
        // file further down.
        deleteFilesByMask(dir.filePath(name), QStringLiteral("*"), true);
        dir.rmdir(name);
    }
}

void restoreDataDirectory(const QString& dataDirectory) {
    const QString wanted = QFileInfo(dataDirectory).canonicalFilePath();
    if (QDir::current().canonicalPath() != wanted)
        QDir::setCurrent(dataDirectory);
}
