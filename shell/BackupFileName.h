#pragma once

#include <QString>

// The archive name rules of the backup and restore dialog.
namespace backup {

enum class Direction { Backup, Restore };

inline const QString kDefaultArchiveName = QStringLiteral("PROPBACK.ZIP");

// A file picked in the chooser becomes a ".ZIP" name: the extension is
// replaced and the name cut at its first dot; a ZIP file keeps its own name.
QString zipNameOfChoice(const QString& chosen);

// The archive a typed name stands for; a relative name is relative to base.
QString archivePath(const QString& typed, const QString& base);

struct FileNameCheck {
    bool valid = false;
    QString name;     // the name to show, with ".ZIP" added when it had none
    QString warning;  // shown in a message box
    QString hint;     // the field's mark without a message
};

// The check made on leaving the file name field. A name is valid when the
// file exists or could be created (a test file is made and removed at once);
// a restore needs the file to exist.
FileNameCheck checkFileName(const QString& typed, const QString& base, Direction direction);

QString overwriteQuestion(const QString& name);

}  // namespace backup
