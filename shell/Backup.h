#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;
class Session;

// Backup and restore of the data directory's files as one standard ZIP archive.
// A refused archive or target is a Refusal (an archive sealed by another
// installation with Refusal::Reason::ForeignAccessLevels); a file that cannot
// be read or written is a DbError naming it.
namespace backup {

// What a backup holds: the database files, the report templates, the version
// file and the installation's settings, all from the data directory itself.
// The manifest names the program version, the time and a checksum of every
// file, so a restore takes only the files of one backup, all of them.
enum class FileKind { Database, Template, VersionFile, Settings, Manifest };

// The kind of a plain file name of the data directory, or nullopt for a file
// that is no part of a backup.
std::optional<FileKind> fileKind(const QString& name);

// The file names a backup of the directory takes, database files first.
QStringList filesToBackUp(const QString& dataDirectory);

struct Progress {
    std::function<void(const QString& fileName)> file;  // each file taken in or out
    std::function<void(int percent)> percent;
    std::function<void(const QString& text)> note;  // what the operator should know afterwards
};

// The archive entry that holds the manifest; it is never written to the directory.
QString manifestName();

// Empty when the archive may be written to the path, else why not: a backup
// never overwrites one of the data directory's own files.
QString archivePathProblem(const QString& dataDirectory, const QString& archivePath);

// Writes the archive (replacing an older one only once the new one is
// complete). The database files are a snapshot taken inside one read
// transaction, so they agree with each other even while other workstations
// write. Returns the number of files archived.
int writeBackup(Database& db, const QString& dataDirectory, const QString& archivePath,
                const Progress& progress = {});

// Every entry read in full (so its CRC is checked) and its name checked; an
// empty text when the archive may be restored, else what is wrong with it.
QString archiveProblem(const QString& archivePath);

// What the operator allowed beyond a backup of this installation.
struct RestoreConsent {
    // The logged-in user holds the most privileged level and accepts security
    // rows sealed elsewhere; they are sealed anew and the user logs in again.
    bool foreignAccessLevels = false;
};

// Checks the whole archive (both databases, each with this program's tables,
// all from one backup by its manifest, sizes that fit), extracts it beside
// the files it replaces, closes the session's database, swaps the files in
// under a journal and opens the database again. A refused archive or a
// failure leaves the directory as it was; a swap broken off by a crash is
// finished or undone by the next start. Returns the number of files restored.
int restoreBackup(Session& session, const QString& archivePath, const Progress& progress = {},
                  const RestoreConsent& consent = {});

// The same on a directory no session has open, as when its business database
// is too damaged to open; the caller has checked the operator's access and
// says whether the operator holds the most privileged level of its users.
int restoreDirectory(const QString& dataDirectory, const QString& archivePath,
                     const Progress& progress, const RestoreConsent& consent, bool mostPrivileged);

// Whether `level` is the most privileged level any sound user row holds.
bool holdsHighestLevel(Database& db, int level);

}  // namespace backup
