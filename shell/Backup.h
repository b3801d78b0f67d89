#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

class Database;
class Session;

// Backup and restore of the data directory's files as one standard ZIP archive.
namespace backup {

// What a backup holds: the database files, the report templates, the version
// file and the installation's settings, all from the data directory itself.
enum class FileKind { Database, Template, VersionFile, Settings };

// The kind of a plain file name of the data directory, or nullopt for a file
// that is no part of a backup.
std::optional<FileKind> fileKind(const QString& name);

// The file names a backup of the directory takes, database files first.
QStringList filesToBackUp(const QString& dataDirectory);

struct Progress {
    std::function<void(const QString& fileName)> file;  // each file taken in or out
    std::function<void(int percent)> percent;
};

// A failed backup or a refused or failed restore; the message says why.
class Error : public std::runtime_error {
  public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Writes the archive (replacing an older one only once the new one is
// complete). The database files are a snapshot taken inside one read
// transaction, so they agree with each other even while other workstations
// write. Returns the number of files archived.
int writeBackup(Database& db, const QString& dataDirectory, const QString& archivePath,
                const Progress& progress = {});

// Every entry read in full (so its CRC is checked) and its name checked; an
// empty text when the archive may be restored, else what is wrong with it.
QString archiveProblem(const QString& archivePath);

// Checks the whole archive, extracts it beside the files it replaces, closes
// the session's database, moves the new files into place and opens the
// database again. A refused archive or a failure before the swap leaves the
// directory as it was. Returns the number of files restored.
int restoreBackup(Session& session, const QString& archivePath, const Progress& progress = {});

}  // namespace backup
