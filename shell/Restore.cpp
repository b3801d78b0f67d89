/*
 * Restores an office from a backup archive, either into a data directory's files or into an empty
 * database on a server. Both ways read the whole archive through readArchive, which checks names,
 * sizes and checksums while a sink writes the entries to temporary files. Swap holds those files
 * beside their targets and renames them into place under a journal, so a failure can be undone.
 * The directory is locked for the whole restore, and what needs changing in the extracted files is
 * changed before the swap.
 */
#include "data/Database.h"
#include "data/DbError.h"
#include "data/EmbeddedFiles.h"
#include "data/PgDatabase.h"
#include "data/Refusal.h"
#include "data/RestoreJournal.h"
#include "data/SandboxedServerSelect.h"
#include "data/SecuritySeal.h"
#include "data/ServerDump.h"
#include "data/Session.h"
#include "data/SqliteDatabase.h"
#include "data/StoreLocation.h"
#include "data/TableMaintenance.h"
#include "data/TableServices.h"
#include "data/Transaction.h"
#include "shell/Backup.h"
#include "shell/Migration.h"
#include "shell/ZipReader.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>
#include <vector>

namespace backup {

namespace {

// Below this an entry may be of any ratio; above it a file that shrank more
// than a hundredfold is no office's data but a bomb.
constexpr qint64 kSmallEntry = 8LL * 1024 * 1024;
constexpr qint64 kMostShrink = 100;
// Left free in the data directory's file system after the restore.
constexpr qint64 kFreeMargin = 64LL * 1024 * 1024;

// With an empty directory only the last part of the path is used. Asking Session keeps the names
// expected in an archive equal to the names a session opens.
QString mainName() {
    return QFileInfo(Session::mainFile(QString())).fileName();
}
QString systemName() {
    return QFileInfo(Session::systemFile(QString())).fileName();
}

// Tests the characters themselves, since an archive may carry names from another platform: a
// leading slash or backslash, or a colon in second place as in "C:x", counts as absolute.
bool isAbsolute(const QString& name) {
    return name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
           (name.size() >= 2 && name.at(1) == QLatin1Char(':'));
}

// Both separators are treated alike, and only a whole part equal to ".." counts: "a\..\b" is
// caught, while "a..b" is not.
bool leavesDirectory(const QString& name) {
    const QStringList parts =
        QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return parts.contains(QLatin1String(".."));
}

// Returns the first problem found, so the order decides which message the operator sees. A plain
// name is required because Swap joins it to the data directory without any further check.
QString nameProblem(const ZipReader::Entry& e) {
    const QString quoted = QStringLiteral("Archive entry \"%1\"").arg(e.name);
    if (isAbsolute(e.name))
        return quoted + QStringLiteral(" is an absolute path");
    if (leavesDirectory(e.name))
        return quoted + QStringLiteral(" leaves the data directory");
    if (e.name.contains(QLatin1Char('/')) || e.name.contains(QLatin1Char('\\'))) {
        return quoted + QStringLiteral(" is not a plain file name");
    }
    if (e.link)
        return quoted + QStringLiteral(" is a link");
    if (e.encrypted)
        return quoted + QStringLiteral(" is encrypted");
    if (!fileKind(e.name))
        return quoted + QStringLiteral(" is not a data file");
    return {};
}

// Rounds up, so a single byte shows as 1 MB and not as 0 MB.
QString megabytes(qint64 bytes) {
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + QStringLiteral(" MB");
}

QString sizeProblem(const ZipReader::Entry& e) {
    const QString quoted = QStringLiteral("Archive entry \"%1\"").arg(e.name);
    if (e.size < 0 || e.compressedSize < 0)
        return quoted + QStringLiteral(" does not say its size");
    // Dividing the size avoids the overflow that multiplying the compressed size could bring. An
    // entry of 500,000,000 bytes packed into 4,000,000 is refused, since 5,000,000 is more than
    // 4,000,000; packed into 5,000,000 it passes.
    if (e.size > kSmallEntry && e.size / kMostShrink > e.compressedSize) {
        return quoted + QStringLiteral(" would unpack to %1 from %2; that is no data file")
                            .arg(megabytes(e.size), megabytes(e.compressedSize));
    }
    return {};
}

QString spaceProblem(const QString& dir, qint64 needed) {
    const QStorageInfo storage(dir);
    // With 100 MB available only 36 MB count as free. The result can be negative on a nearly full
    // disk, hence the floor of 0 in the message.
    const qint64 free = storage.bytesAvailable() - kFreeMargin;
    // When the file system cannot be queried the restore is not held up here; a failing write
    // still stops it later.
    if (!storage.isValid() || needed <= free)
        return {};
    return QStringLiteral("The archive unpacks to %1, more than the %2 free in %3")
        .arg(megabytes(needed), megabytes(std::max<qint64>(free, 0)), dir);
}

using Writer = std::function<bool(const char*, qint64)>;
using Sink = std::function<Writer(const ZipReader::Entry&)>;

// What was read: each file's checksum, and the manifest when there is one.
struct ArchiveContents {
    // Keyed by entry name, with the SHA-256 as lowercase hexadecimal text. The manifest has no
    // entry of its own here.
    QMap<QString, QString> checksums;
    // Being optional, it tells an archive without a manifest from one whose manifest is empty.
    std::optional<QByteArray> manifest;
    int files = 0;
};

// Compares in both directions: each file read must be listed with the same checksum, and each file
// listed must have been read. The caller makes sure that a manifest is there, because it is
// dereferenced at once.
QString manifestProblem(const ArchiveContents& read) {
    const QJsonObject sums =
        QJsonDocument::fromJson(*read.manifest).object().value(QStringLiteral("sha256")).toObject();
    // Bytes that are not JSON, a missing "sha256" member and an empty one all end up as an empty
    // object, so one test covers them.
    if (sums.isEmpty())
        return QStringLiteral("The archive's manifest cannot be read");
    for (auto it = read.checksums.cbegin(); it != read.checksums.cend(); ++it) {
        if (!sums.contains(it.key())) {
            return QStringLiteral("Archive entry \"%1\" is not in the backup's manifest")
                .arg(it.key());
        }
        if (sums.value(it.key()).toString() != it.value()) {
            return QStringLiteral("Archive entry \"%1\" is not the file the backup wrote")
                .arg(it.key());
        }
    }
    for (auto it = sums.constBegin(); it != sums.constEnd(); ++it) {
        if (!read.checksums.contains(it.key()))
            return QStringLiteral("The archive lacks %1 of the backup").arg(it.key());
    }
    return {};
}

// An archive holds the office as one engine keeps it; the other engine's
// office is named, so the operator knows what they hold.
void requireOfficeFor(Database::Engine engine, const QSet<QString>& seen,
                      const QString& archivePath) {
    const bool server = engine == Database::Engine::Server;
    if (server && (seen.contains(mainName()) || seen.contains(systemName()))) {
        throw Refusal(QStringLiteral("%1 is a backup of an office kept in a data directory's "
                                     "files (%2 and %3); it is restored only into a data "
                                     "directory that keeps its own files (quillctl migrate moves "
                                     "an office to a server)")
                          .arg(archivePath, mainName(), systemName()));
    }
    if (!server && seen.contains(serverDumpName())) {
        throw Refusal(QStringLiteral("%1 is a backup of an office kept on a database server "
                                     "(%2); it is restored only into an empty database on a "
                                     "server (quillctl migrate moves an office between engines)")
                          .arg(archivePath, serverDumpName()));
    }
    // A server office is one dump, while a directory's office needs both of its databases. Other
    // entries, such as settings, may be absent.
    const QStringList needed =
        server ? QStringList{serverDumpName()} : QStringList{mainName(), systemName()};
    for (const QString& name : needed) {
        if (!seen.contains(name)) {
            throw Refusal(QStringLiteral("%1 is no whole backup of the data files: it lacks %2")
                              .arg(archivePath, name));
        }
    }
}

// Checks every name and size first, then reads every entry through; `sink`
// gives the writer of each file (none when only checking) and `dir` the
// directory whose free space must hold it. Throws with the problem.
ArchiveContents readArchive(const QString& archivePath, const Sink& sink, const QString& dir,
                            const Progress& progress, Database::Engine engine) {
    const ZipReader zip(archivePath);
    std::vector<ZipReader::Entry> entries;
    QSet<QString> seen;
    qint64 total = 0;
    // This first pass looks only at the directory of the archive. The sink is not called until it
    // has ended, so a bad name in the last entry is refused before any file is written.
    for (qint64 i = 0; i < zip.count(); ++i) {
        const ZipReader::Entry e = zip.entry(i);
        if (const QString problem = nameProblem(e); !problem.isEmpty())
            throw Refusal(problem);
        // Two entries of one name would end in the same target file and share one checksum, so the
        // second is refused.
        if (seen.contains(e.name))
            throw Refusal(QStringLiteral("The archive holds \"%1\" twice").arg(e.name));
        if (const QString problem = sizeProblem(e); !problem.isEmpty())
            throw Refusal(problem);
        seen.insert(e.name);
        total += e.size;
        entries.push_back(e);
    }
    requireOfficeFor(engine, seen, archivePath);
    // An empty directory means that the archive is only being checked and nothing will take up
    // space.
    if (!dir.isEmpty()) {
        if (const QString problem = spaceProblem(dir, total); !problem.isEmpty())
            throw Refusal(problem);
    }
    ArchiveContents read;
    // The first pass kept one entry per archive index, so i means the same entry in the vector and
    // in the archive.
    for (qint64 i = 0; i < static_cast<qint64>(entries.size()); ++i) {
        const ZipReader::Entry& e = entries[static_cast<std::size_t>(i)];
        const bool isManifest = fileKind(e.name) == FileKind::Manifest;
        if (progress.file && !isManifest)
            progress.file(e.name);
        qint64 done = 0;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QByteArray manifest;
        // The manifest is gathered in memory and never handed to the sink, so it does not end up
        // in the data directory. For other entries the sink is asked for a writer before their
        // first byte is read.
        const Writer writer = sink && !isManifest ? sink(e) : Writer();
        const QString problem = zip.read(i, [&](const char* data, qint64 n) {
            done += n;
            // The entry's header may understate what its data unpacks to.
            if (done > e.size)
                return false;
            // The test above keeps done within e.size, so the percentage does not pass 100; the
            // test for a size above 0 avoids a division by zero.
            if (progress.percent && e.size > 0)
                progress.percent(static_cast<int>(done * 100 / e.size));
            if (isManifest) {
                manifest.append(data, n);
                return true;
            }
            hash.addData(QByteArrayView(data, n));
            return !writer || writer(data, n);
        });
        if (!problem.isEmpty()) {
            throw Refusal(
                QStringLiteral("Archive entry \"%1\" is damaged: %2").arg(e.name, problem));
        }
        if (isManifest) {
            read.manifest = manifest;
        } else {
            read.checksums.insert(e.name, QString::fromLatin1(hash.result().toHex()));
            ++read.files;
        }
    }
    // A missing manifest is no error here. The callers decide: restoreFiles goes on and leaves a
    // note, restoreToServer refuses.
    if (read.manifest) {
        if (const QString problem = manifestProblem(read); !problem.isEmpty())
            throw Refusal(problem);
    }
    return read;
}

QString databaseProblem(const QString& path, const QStringList& tables) {
    return embedded_files::problem(path, tables, true);
}

// The tables every version of the program has had in each database.
QStringList programTables(const QString& name) {
    // A name other than the system database's is taken as the main database.
    if (name == systemName())
        return {QStringLiteral("prefer"), QStringLiteral("mnpsmain"), QStringLiteral("mnmodcod")};
    return {QStringLiteral("client"), QStringLiteral("ardata"), QStringLiteral("account"),
            QStringLiteral("bill"),   QStringLiteral("rct"),    QStringLiteral("nextnum")};
}

bool renameOver(const QString& from, const QString& to) {
    // POSIX rename replaces an existing target in one step within a file system, where
    // QFile::rename would refuse it.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The mode the directory's files have, so other workstations' users can still
// open what was restored.
mode_t modeFor(const QString& target, const QString& fallback) {
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 ||
        ::stat(QFile::encodeName(fallback).constData(), &st) == 0) {
        // st_mode also holds the file type; the mask keeps the permission bits with setuid, setgid
        // and sticky.
        return st.st_mode & 07777;
    }
    return 0644;
}

// The extracted files, first beside their targets under temporary names, then
// swapped in under the journal with the replaced files kept until all went well.
class Swap {
  public:
    explicit Swap(QString dataDirectory) : dir_(std::move(dataDirectory)) {}
    // Before the journal exists the temporary files belong to this object and are removed with it.
    // Once it exists they are left to the journal, which may need them to undo the swap.
    ~Swap() {
        if (journalled_)
            return;
        for (const File& f : files_)
            QFile::remove(f.incoming);
    }
    Swap(const Swap&) = delete;
    Swap& operator=(const Swap&) = delete;

    // Opens a temporary file for one entry and returns its writer. The file lies in the data
    // directory itself, so the later rename stays within one file system. Call flushLast first,
    // because current_ is replaced here. The writer shares ownership of the file, and a short
    // write makes it return false.
    Writer receive(const ZipReader::Entry& e) {
        auto temp = std::make_shared<QTemporaryFile>(
            QDir(dir_).filePath(QStringLiteral(".restore-XXXXXX")));
        if (!temp->open())
            throw DbError(QStringLiteral("Cannot write in %1: %2").arg(dir_, temp->errorString()));
        // The file must outlive the QTemporaryFile object, since it is renamed much later; from
        // here files_ keeps track of it.
        temp->setAutoRemove(false);
        files_.push_back({e.name, temp->fileName()});
        current_ = temp;
        return [temp](const char* data, qint64 n) { return temp->write(data, n) == n; };
    }

    // Completes the file last opened by receive, and does nothing when there is none. It has to
    // run before the next receive and once more after the last entry, or data may still be in the
    // buffer when the file is checked or renamed.
    void flushLast() {
        if (!current_)
            return;
        const QString target = QDir(dir_).filePath(files_.back().name);
        // A temporary file is created readable by its owner only, so the target's mode is set
        // before the fsync. The outcome is kept in ok so that the file is closed before the
        // exception is thrown.
        const bool ok =
            current_->flush() &&
            ::fchmod(current_->handle(), modeFor(target, QDir(dir_).filePath(mainName()))) == 0 &&
            ::fsync(current_->handle()) == 0;
        current_->close();
        current_.reset();
        if (!ok)
            throw DbError(QStringLiteral("Cannot write %1").arg(files_.back().name));
    }

    // Returns an empty text when the archive held no such file; restoreToServer relies on this for
    // the optional settings file.
    QString incoming(const QString& name) const {
        for (const File& f : files_) {
            if (f.name == name)
                return f.incoming;
        }
        return {};
    }

    // Opens the extracted files by name, so it must follow the final flushLast.
    void checkDatabases() const {
        for (const File& f : files_) {
            if (fileKind(f.name) != FileKind::Database)
                continue;
            if (const QString problem = databaseProblem(f.incoming, programTables(f.name));
                !problem.isEmpty()) {
                throw Refusal(QStringLiteral("Archive entry \"%1\" is no sound database: %2")
                                  .arg(f.name, problem));
            }
        }
    }

    // Plans the renames first, records the plan in the journal and only then touches a target. An
    // existing target is renamed aside before the new file takes its name. The step numbers count
    // the stages reached: with two files that both replace old ones, 1 follows the journal's
    // start, 2 to 5 the renames and 6 the commit.
    void moveIntoPlace() {
        std::vector<restore_journal::Move> moves;
        for (const File& f : files_) {
            const QString target = QDir(dir_).filePath(f.name);
            // An empty previous name records that there was no old file, so the loop below has
            // nothing to set aside.
            moves.push_back({f.name, QFileInfo(f.incoming).fileName(),
                             QFileInfo::exists(target) ? unusedName() : QString()});
        }
        restore_journal::begin(dir_, moves);
        // Set only after begin has returned. From here on undo acts and the destructor leaves the
        // files alone.
        journalled_ = true;
        int step = 0;
        restore_journal::reached(++step);
        for (const restore_journal::Move& m : moves) {
            const QString target = QDir(dir_).filePath(m.name);
            if (!m.previous.isEmpty()) {
                if (!renameOver(target, QDir(dir_).filePath(m.previous)))
                    fail(m.name);
                restore_journal::reached(++step);
            }
            // A journal left by the replaced file must not be rolled into the new one.
            if (fileKind(m.name) == FileKind::Database) {
                for (const char* suffix : {"-journal", "-wal", "-shm"})
                    QFile::remove(target + QLatin1String(suffix));
            }
            if (!renameOver(QDir(dir_).filePath(m.incoming), target))
                fail(m.name);
            restore_journal::reached(++step);
        }
        // The commit comes after the last rename, so the journal is not marked as done while a
        // file is still under its temporary name.
        restore_journal::commit(dir_);
        restore_journal::reached(++step);
        restore_journal::finish(dir_);
    }

    // Puts the directory back as it was before the swap began.
    void undo() {
        // Without a journal no target has been touched, so there is nothing to put back and the
        // destructor clears the temporary files.
        if (journalled_)
            restore_journal::undo(dir_);
    }

  private:
    struct File {
        QString name;
        QString incoming;
    };

    QString unusedName() const {
        for (;;) {
            // Sixteen hexadecimal digits padded with zeros, so 0xab gives
            // ".replaced-00000000000000ab". A name already in use is drawn again.
            const QString name =
                QStringLiteral(".replaced-%1")
                    .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
            if (!QFileInfo::exists(QDir(dir_).filePath(name)))
                return name;
        }
    }

    // Throws in the middle of the swap; the callers of moveIntoPlace catch it and call undo.
    [[noreturn]] void fail(const QString& name) {
        throw DbError(QStringLiteral("Cannot put %1 in place in %2").arg(name, dir_));
    }

    QString dir_;
    // In archive order. The last element is the file that current_ is writing, which flushLast
    // relies on.
    std::vector<File> files_;
    std::shared_ptr<QTemporaryFile> current_;
    bool journalled_ = false;
};

// Whether every security row of the extracted databases verifies with this
// installation's key; an archive from before rows were sealed does not.
bool accessLevelsSound(const QString& mainFile, const QString& systemFile) {
    SqliteDatabase db(mainFile, systemFile);
    for (const QString& table : {QStringLiteral("mnpsmain"), QStringLiteral("mnmodcod")}) {
        // The column is looked for first, because the checks below read seals and an older archive
        // may have no such column.
        if (!db.columnsOf(table).contains(QStringLiteral("seal"), Qt::CaseInsensitive))
            return false;
    }
    return security_seal::tamperedUsers(db).isEmpty() &&
           security_seal::tamperedModules(db).isEmpty();
}

// Done on the extracted files, before the swap, so the swap alone decides
// whether the office is old or new.
void sealAnew(const QString& mainFile, const QString& systemFile) {
    SqliteDatabase db(mainFile, systemFile);
    // The missing columns are added before the transaction, since sealAll needs a place to write
    // in both tables.
    table_maintenance::addMissingSeals(db);
    Transaction tx(db);
    security_seal::sealAll(db);
    tx.commit();
}

// Everything up to the swap, then the swap itself between `close` and `reopen`.
int restoreFiles(const QString& dir, const QString& archivePath, const Progress& progress,
                 const RestoreConsent& consent, bool mostPrivileged,
                 const std::function<void()>& close, const std::function<void()>& reopen) {
    QLockFile lock(restore_journal::lockPath(dir));
    // A wait of 0 means that a second restore is refused at once and does not queue up behind the
    // first.
    if (!lock.tryLock(0))
        throw Refusal(QStringLiteral("Another workstation is restoring into %1").arg(dir));
    // Declared after the lock and so destroyed before it: the temporary files are cleared away
    // while the directory is still locked.
    Swap swap(dir);
    const ArchiveContents read = readArchive(
        archivePath,
        [&swap](const ZipReader::Entry& e) {
            // The sink is called at the start of each data file, which is the moment when the file
            // before it is complete.
            swap.flushLast();
            return swap.receive(e);
        },
        dir, progress, Database::Engine::Embedded);
    swap.flushLast();
    swap.checkDatabases();
    const bool foreign = !accessLevelsSound(swap.incoming(mainName()), swap.incoming(systemName()));
    // This refusal carries its own reason, so a caller can tell it from the others, ask the user
    // and try again with the consent set.
    if (foreign && !consent.foreignAccessLevels) {
        throw Refusal(QStringLiteral("The users and access levels in %1 were not written by this "
                                     "installation; only the user with the highest access level "
                                     "may restore it, confirming that they are to be trusted")
                          .arg(archivePath),
                      {}, Refusal::Reason::ForeignAccessLevels);
    }
    // Consent alone is not enough: the user who gives it must also hold the highest level.
    if (foreign && !mostPrivileged) {
        throw Refusal(
            QStringLiteral("Only the user with the highest access level may restore "
                           "users and access levels written elsewhere"));
    }

    if (foreign)
        sealAnew(swap.incoming(mainName()), swap.incoming(systemName()));

    // The session lets go of its databases before their files are renamed, and only after all
    // checks have passed, so a refused archive does not disturb the running session.
    close();
    try {
        swap.moveIntoPlace();
        // Reopening is part of the attempt: if the restored files cannot be opened, the handler
        // below puts the old ones back and opens those.
        reopen();
    } catch (const restore_journal::Interrupted&) {
        // An interrupted swap is passed on without undoing it or reopening, and the journal stays
        // as it was at that step. This handler has to come before the general one.
        throw;
    } catch (...) {
        swap.undo();
        reopen();
        throw;
    }
    // Notes are given only once the swap has succeeded, so they do not announce a restore that was
    // undone.
    if (!read.manifest && progress.note) {
        progress.note(
            QStringLiteral("The archive is an older backup without a manifest; it was "
                           "restored because both databases hold this program's "
                           "tables"));
    }
    if (foreign && progress.note) {
        progress.note(
            QStringLiteral("The archive's users and access levels were sealed for "
                           "this installation; log in again"));
    }
    return read.files;
}

// Why the database cannot take a restore: it holds an office already, and a
// restore on a server never merges into or replaces one.
QString occupiedProblem(Database& target) {
    // Only whether there is a problem is taken from the migration's check; the text is replaced by
    // advice that fits a restore.
    if (migration::targetProblem(target).isEmpty())
        return {};
    return QStringLiteral(
               "%1 holds an office already; a backup is restored on a server only into "
               "an empty database. Create one (createdb NAME) and name it with "
               "quillctl --server URL or in quill.ini's [Database] Server=")
        .arg(target.location());
}

// Takes off the server whatever the restore put there, down to the empty
// database it found.
void emptyAgain(const QString& server) {
    PgDatabase db(server);
    // Dropping and recreating the schemas in one transaction leaves either the emptied database or
    // the state before it, not a database without its public schema.
    Transaction tx(db);
    db.execute(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public; "
                              "DROP SCHEMA IF EXISTS sys CASCADE; DROP SCHEMA IF EXISTS %1 CASCADE")
                   .arg(sandboxed_select::kViewSchema));
    tx.commit();
}

// The server the directory is to name afterwards: the one restored into,
// unless its address holds a password, which the shared directory never keeps.
QString serverToName(const QString& dir, const QString& server) {
    // When the address may not be recorded, the server that the directory names already is kept,
    // which may be none.
    return store_location::recordingProblem(server).isEmpty() ? server
                                                              : store_location::serverOf(dir);
}

// The archive's settings are those of the office backed up, which may have
// been kept on another server or in files; the extracted copy is made to
// name the server before it is swapped in.
void nameServerIn(const QString& ini, const QString& server) {
    struct stat st {};
    // The mode is read before QSettings rewrites the file and set again afterwards.
    const bool known = ::stat(QFile::encodeName(ini).constData(), &st) == 0;
    {
        QSettings settings(ini, QSettings::IniFormat);
        if (server.isEmpty())
            settings.remove(QStringLiteral("Database/Server"));
        else
            settings.setValue(QStringLiteral("Database/Server"), server);
        // Writing now, and not in the destructor, lets the status be checked and an error be
        // thrown.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw DbError(QStringLiteral("Cannot write the restored quill.ini"));
    }
    // The settings are written anew, under the process's own file mode.
    if (known)
        ::chmod(QFile::encodeName(ini).constData(), st.st_mode & 07777);
}

}  // namespace

QString archiveProblem(const QString& archivePath, Database::Engine engine) {
    try {
        // Without a sink nothing is written, and without a directory the free space is not
        // checked, yet each entry is still unpacked and compared with the manifest. Both kinds of
        // exception become the returned text.
        readArchive(archivePath, {}, {}, {}, engine);
    } catch (const Refusal& e) {
        return e.message();
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

// A lower number is a higher level. For level 2, a user with level 1 makes the answer false, while
// others with level 2 do not. A row whose seal does not verify is passed over, so an altered row
// cannot take the highest place from the user.
bool holdsHighestLevel(Database& db, int level) {
    Query q = db.query(QStringLiteral("SELECT record, access FROM mnpsmain"));
    // The users are collected first, so userSound does not query the same database while this
    // result is still being read.
    std::vector<std::pair<qint64, int>> users;
    while (q.next())
        users.emplace_back(q.integer(0), static_cast<int>(q.integer(1)));
    for (const auto& [record, access] : users) {
        if (access < level && security_seal::userSound(db, record))
            return false;
    }
    return true;
}

int restoreBackup(Session& session, const QString& archivePath, const Progress& progress,
                  const RestoreConsent& consent) {
    if (session.db().engine() == Database::Engine::Server) {
        throw Refusal(QStringLiteral("The office is kept on %1, which holds it; a backup is "
                                     "restored on a server only into an empty database. Create "
                                     "one (createdb NAME), name it with quillctl --server URL or "
                                     "in quill.ini, and restore there with quillctl restore FILE "
                                     "--yes")
                          .arg(session.db().location()));
    }
    const QString dir = session.state().dataDirectory;
    LoginState& login = session.state().login;
    // Asked while the session's own database is still open, so the current office decides on the
    // user's level and not the archive.
    const bool mostPrivileged = holdsHighestLevel(session.db(), login.accessLevel);
    bool closed = false;
    const int files = restoreFiles(
        dir, archivePath, progress, consent, mostPrivileged,
        [&] {
            session.tables().openOrCloseTables(QStringLiteral("all"), false);
            session.closeDatabase();
            closed = true;
        },
        [&] {
            // The flag makes a second call harmless, and a reopening that throws leaves it set, so
            // the call after the undo tries again.
            if (closed)
                session.reopenDatabase();
            closed = false;
        });
    // The login came from the users table that was in place before the restore, so it is dropped
    // when foreign users were consented to, and the operator logs in again.
    if (consent.foreignAccessLevels)
        login = LoginState{};
    return files;
}

int restoreDirectory(const QString& dataDirectory, const QString& archivePath,
                     const Progress& progress, const RestoreConsent& consent, bool mostPrivileged) {
    // No session is open on the directory here, so there is nothing to close or reopen.
    return restoreFiles(
        dataDirectory, archivePath, progress, consent, mostPrivileged, [] {}, [] {});
}

int restoreToServer(const QString& dataDirectory, const QString& server, const QString& archivePath,
                    const Admission& admit, const Progress& progress) {
    QLockFile lock(restore_journal::lockPath(dataDirectory));
    if (!lock.tryLock(0)) {
        throw Refusal(
            QStringLiteral("Another workstation is restoring into %1").arg(dataDirectory));
    }
    {
        // The inner block ends this connection before the dump is restored over one of its own.
        PgDatabase target(server);
        if (const QString problem = occupiedProblem(target); !problem.isEmpty())
            throw Refusal(problem);
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        throw DbError(
            QStringLiteral("Cannot create a temporary directory: %1").arg(work.errorString()));
    }
    // The dump goes into a temporary directory of its own and not through Swap, because it is
    // loaded into the server and must not be left in the data directory.
    QFile dump(work.filePath(serverDumpName()));
    Swap swap(dataDirectory);
    const ArchiveContents read = readArchive(
        archivePath,
        [&](const ZipReader::Entry& e) -> Writer {
            // Runs before the branch, since the entry before the dump may be a file of Swap that
            // is still open.
            swap.flushLast();
            if (fileKind(e.name) != FileKind::ServerDump)
                return swap.receive(e);
            if (!dump.open(QIODevice::WriteOnly))
                throw DbError(
                    QStringLiteral("Cannot write %1: %2").arg(dump.fileName(), dump.errorString()));
            return [&dump](const char* data, qint64 n) { return dump.write(data, n) == n; };
        },
        dataDirectory, progress, Database::Engine::Server);
    swap.flushLast();
    if (!dump.flush())
        throw DbError(
            QStringLiteral("Cannot write %1: %2").arg(dump.fileName(), dump.errorString()));
    dump.close();
    // The databases of a file restore are checked for the program's tables, but a dump gets no
    // such check here, so its checksum in the manifest is required.
    if (!read.manifest)
        throw Refusal(QStringLiteral("%1 lacks the backup's manifest").arg(archivePath));
    // An archive without settings is accepted, and then the directory keeps its own.
    if (const QString ini = swap.incoming(QStringLiteral("quill.ini")); !ini.isEmpty())
        nameServerIn(ini, serverToName(dataDirectory, server));

    server_dump::restore(server, dump.fileName());
    try {
        // The login can be judged only after the dump has been loaded, because the restored office
        // brings its own users. The directory's files are swapped in after that, so a refused
        // login leaves them untouched.
        if (!admit()) {
            throw Refusal(
                QStringLiteral("The login was refused, so the restored office was "
                               "taken off the server again; its database is empty"));
        }
        swap.moveIntoPlace();
    } catch (const restore_journal::Interrupted&) {
        throw;
    } catch (...) {
        // Undoing the swap does nothing if it had not begun. The server is emptied in either case,
        // so the directory and the database go back together.
        swap.undo();
        emptyAgain(server);
        throw;
    }
    return read.files;
}

}  // namespace backup
