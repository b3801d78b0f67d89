/*
 * Turns what the operator types or picks in the backup and restore dialog into an archive name and
 * judges whether it can be used. Typed names are trimmed and resolved against a base directory,
 * and the check runs on that resolved path while the name shown stays as typed. A refusal comes
 * back either as a warning or as a hint, with valid left false.
 */
#include "shell/BackupFileName.h"

#include "data/FileUtil.h"

#include <QDir>
#include <QFileInfo>

namespace backup {

namespace {

const QString kZip = QStringLiteral(".ZIP");

}  // namespace

QString zipNameOfChoice(const QString& chosen) {
    const QFileInfo info(chosen);
    // On a case-sensitive file system "x.zip" made into "x.ZIP" names another file.
    if (info.suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0)
        return chosen;
    // The cut is at the first dot, not the last: "/data/my.office.bak" gives base "my" and folder
    // "/data/", so the result is "/data/my.ZIP".
    const QString base = info.fileName().section(QLatin1Char('.'), 0, 0);
    const QString folder = chosen.left(chosen.size() - info.fileName().size());
    return folder + base + kZip;
}

QString archivePath(const QString& typed, const QString& base) {
    return QFileInfo(QDir(base), typed.trimmed()).absoluteFilePath();
}

FileNameCheck checkFileName(const QString& typed, const QString& base, Direction direction) {
    FileNameCheck check;
    check.name = typed.trimmed();
    const QString path = archivePath(check.name, base);
    const QFileInfo info(path);
    const bool exists = info.exists() && info.isFile();
    // canCreateFile runs only when nothing exists at the path, so an existing archive is not
    // touched by the test; a directory of that name is refused.
    if (check.name.isEmpty() || (!exists && (info.exists() || !canCreateFile(path)))) {
        check.warning = QStringLiteral("File name is not valid");
        return check;
    }
    if (direction == Direction::Restore && !exists) {
        check.hint = QStringLiteral("File name does not exist");
        return check;
    }
    check.valid = true;
    // A name typed as "x.zip" already names its ZIP file on a case-sensitive system.
    if (!check.name.contains(kZip, Qt::CaseInsensitive))
        check.name += kZip;
    return check;
}

QString overwriteQuestion(const QString& name) {
    return QStringLiteral("File ") + name + QStringLiteral(" exists. Overwrite?");
}

}  // namespace backup
