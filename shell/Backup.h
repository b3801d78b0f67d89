#pragma once

#include "data/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Session;

// Backup and restore of the data directory's files as one standard ZIP archive.
// A refused archive or target is a Refusal (an archive sealed by another
// installation with Refusal::Reason::ForeignAccessLevels); a file that cannot
// be read or written is a DbError naming it.
namespace backup {

// What a backup holds: the database files (or, for an office kept on a
// server, the server's dump of its database), the report templates, the
// version file and the installation's settings, all from the data directory
// itself. The manifest names the program version, the time and a checksum of
// every file, so a restore takes only the files of one backup, all of them.
enum class FileKind { Database, ServerDump, Template, VersionFile, Settings, Manifest };

// The kind of a plain file name of the data directory, or nullopt for a file
// that is no part of a backup.
std::optional<FileKind> fileKind(const QString& name);

// The file names a backup of the directory takes, database files (or the
// server's dump) first.
QStringList filesToBackUp(const QString& dataDirectory,
                          Database::Engine engine = Database::Engine::Embedded);

struct Progress {
    std::function<void(const QString& fileName)> file;  // each file taken in or out
    std::function<void(int percent)> percent;
    std::function<void(const QString& text)> note;  // what the operator should know afterwards
};

// The archive entry that holds the manifest; it is never written to the directory.
QString manifestName();
// The archive entry that holds the server's dump of its database.
QString serverDumpName();

// Empty when the archive may be written to the path, else why not: a backup
// never overwrites one of the data directory's own files.
QString archivePathProblem(const QString& dataDirectory, const QString& archivePath);

// Writes the archive (replacing an older one only once the new one is
// complete). The database files are a snapshot taken inside one read
// transaction, so they agree with each other even while other workstations
// write; a server's dump is of one moment too. Returns the number of files
// archived.
int writeBackup(Database& db, const QString& dataDirectory, const QString& archivePath,
                const Progress& progress = {});

// Every entry read in full (so its CRC is checked) and its name checked; an
// empty text when the archive may be restored into an office on `engine`,
// else what is wrong with it.
QString archiveProblem(const QString& archivePath,
                       Database::Engine engine = Database::Engine::Embedded);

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
// An office on a server is refused: its database holds the office, and a
// server takes a backup only into an empty database (restoreToServer).
int restoreBackup(Session& session, const QString& archivePath, const Progress& progress = {},
                  const RestoreConsent& consent = {});

// The same on a directory no session has open, as when its business database
// is too damaged to open; the caller has checked the operator's access and
// says whether the operator holds the most privileged level of its users.
int restoreDirectory(const QString& dataDirectory, const QString& archivePath,
                     const Progress& progress, const RestoreConsent& consent, bool mostPrivileged);

// Starts the program on the office just restored, as any start does, and
// logs the operator in for the restore; false when the login is refused,
// having said why.
using Admission = std::function<bool()>;

// Restores the backup of an office kept on a server into the empty database
// `server` names, for the data directory that is to name it: the server's
// dump in one transaction, then `admit`, then the directory's files under the
// journal, its quill.ini still naming `server` (when the address holds no
// password). A database holding an office, an archive of the database files
// or a refused login leaves the database empty and the directory unchanged.
// Returns the number of files restored.
int restoreToServer(const QString& dataDirectory, const QString& server, const QString& archivePath,
                    const Admission& admit, const Progress& progress = {});

// Whether `level` is the most privileged level any sound user row holds.
bool holdsHighestLevel(Database& db, int level);

}  // namespace backup
