/*
 * Writes a data directory's backup as one ZIP archive with a manifest of SHA-256 checksums.
 * writeBackup first refuses a target that is one of the directory's own files, then hands
 * ZipWriter the database snapshots or the server's dump, the remaining files straight from the
 * directory, and last the manifest. The target is written only by close(), and an exception before
 * that drops the new archive. fileKind decides both what goes into a backup and, through ownName,
 * much of what a backup may not overwrite.
 */
#include "shell/Backup.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/EmbeddedFiles.h"
#include "data/ProgramState.h"
#include "data/Refusal.h"
#include "data/ServerDump.h"
#include "data/Session.h"
#include "data/SqliteDatabase.h"
#include "data/VersionFile.h"

#include <sys/stat.h>
#include <zip.h>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

namespace backup {

namespace {

QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

QString mainName() {
    return fileName(Session::mainFile(QString()));
}
QString systemName() {
    return fileName(Session::systemFile(QString()));
}
// A read transaction over both database files, so the two snapshots are of
// the same moment.
class ReadTransaction {
  public:
    // Inside a caller's transaction own_ is false, and neither the BEGIN nor the COMMIT is issued.
    explicit ReadTransaction(Database& db) : db_(db), own_(!db.inTransaction()) {
        if (!own_)
            return;
        db_.execute(QStringLiteral("BEGIN"));
        try {
            // A plain BEGIN in SQLite takes no snapshot until the first read, so one read of each
            // schema fixes both files here; without them the second file could be seen as of a
            // later moment.
            db_.scalar(QStringLiteral("SELECT count(*) FROM main.sqlite_schema"));
            db_.scalar(QStringLiteral("SELECT count(*) FROM sys.sqlite_schema"));
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the
            // transaction is ended here.
            end();
            throw;
        }
    }
    ~ReadTransaction() { end(); }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

  private:
    void end() {
        if (!own_)
            return;
        own_ = false;
        try {
            db_.execute(QStringLiteral("COMMIT"));
        } catch (...) {
            // Nothing was written; a failed end of a read leaves nothing to undo.
        }
    }

    Database& db_;
    bool own_;
};

// Collects entries and writes the archive only in close(). Leaving the scope earlier, by an
// exception for instance, discards everything collected.
class ZipWriter {
  public:
    explicit ZipWriter(const QString& path) {
        int code = 0;
        archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!archive_) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            const QString text = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            throw DbError(QStringLiteral("Cannot create %1: %2").arg(path, text));
        }
    }
    ~ZipWriter() {
        if (archive_)
            zip_discard(archive_);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // The file is read once here for its checksum; the library reads it again
    // when the archive is closed, so the file must not change in between.
    void add(const QString& source, const QString& name) {
        checksums_.insert(name, checksum(source, name));
        zip_source_t* data =
            zip_source_file(archive_, QFile::encodeName(source).constData(), 0, -1);
        if (!data)
            fail(name);
        addSource(data, name);
    }

    void addManifest(const QString& version) {
        QJsonObject files;
        for (auto it = checksums_.cbegin(); it != checksums_.cend(); ++it)
            files.insert(it.key(), it.value());
        manifest_ =
            QJsonDocument(QJsonObject{{QStringLiteral("program"), version},
                                      {QStringLiteral("written"),
                                       QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                                      {QStringLiteral("sha256"), files}})
                .toJson();
        // The library keeps a pointer to these bytes and does not copy them, and the final 0
        // leaves them ours to free, so manifest_ is a member that lives until close().
        zip_source_t* data = zip_source_buffer(archive_, manifest_.constData(),
                                               static_cast<zip_uint64_t>(manifest_.size()), 0);
        if (!data)
            fail(manifestName());
        addSource(data, manifestName());
    }

    // The library writes beside the target and renames at the end, so an
    // older archive of the same name survives a failed backup.
    void close(const std::function<void(int)>& percent) {
        if (percent) {
            // This copy is on the heap because the archive holds on to it; the second lambda
            // deletes it when the library lets go. The library reports progress from 0 to 1, so
            // 0.5 arrives as 50.
            auto* callback = new std::function<void(int)>(percent);
            zip_register_progress_callback_with_state(
                archive_, 0.01,
                [](zip_t*, double done, void* state) {
                    (*static_cast<std::function<void(int)>*>(state))(static_cast<int>(done * 100));
                },
                [](void* state) { delete static_cast<std::function<void(int)>*>(state); },
                callback);
        }
        // A failed close leaves the archive open, so fail() can still read its error and the
        // destructor discards it; a successful one frees the handle, hence the null below.
        if (zip_close(archive_) != 0)
            fail(QString());
        archive_ = nullptr;
    }

  private:
    void addSource(zip_source_t* data, const QString& name) {
        const zip_int64_t index = zip_file_add(archive_, name.toUtf8().constData(), data,
                                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // The archive takes over the source only when the call succeeds; after a failure it is
            // still ours to free.
            zip_source_free(data);
            fail(name);
        }
    }

    static QString checksum(const QString& source, const QString& name) {
        QFile f(source);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
            throw DbError(QStringLiteral("Cannot read %1: %2").arg(name, f.errorString()));
        return QString::fromLatin1(hash.result().toHex());
    }

    [[noreturn]] void fail(const QString& name) {
        const QString reason = QString::fromUtf8(zip_strerror(archive_));
        throw DbError(name.isEmpty()
                          ? QStringLiteral("Cannot write the archive: %1").arg(reason)
                          : QStringLiteral("Cannot add %1 to the archive: %2").arg(name, reason));
    }

    zip_t* archive_ = nullptr;
    QMap<QString, QString> checksums_;
    QByteArray manifest_;
};

// A name the directory uses for itself: its data files, the databases'
// journals and the restore's own files.
bool ownName(const QString& name) {
    // The prefix tests also catch the files SQLite names by adding to the database's name, such as
    // -journal and -wal.
    return fileKind(name).has_value() || name.startsWith(mainName()) ||
           name.startsWith(systemName()) || name.startsWith(QLatin1Char('.')) ||
           name.compare(QLatin1String("ERROR.LST"), Qt::CaseInsensitive) == 0;
}

// Device and inode together identify a file whatever its name. stat follows symbolic links, and a
// path it fails on counts as no match.
bool sameFile(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

QString manifestName() {
    return QStringLiteral("backup-manifest.json");
}

QString serverDumpName() {
    return QStringLiteral("quill.pgdump");
}

QString archivePathProblem(const QString& dataDirectory, const QString& archivePath) {
    const QFileInfo target(archivePath);
    const QString home = QFileInfo(dataDirectory).canonicalFilePath();
    const QString parent = QFileInfo(target.absolutePath()).canonicalFilePath();
    // An existing target is resolved completely, so a link to a data file is seen as that file.
    // One yet to be written has no canonical path, so its directory is resolved instead and the
    // name put back: with /tmp/link pointing to /data, the data directory, /tmp/link/quill.ini
    // becomes /data/quill.ini and is refused.
    const QFileInfo resolved(target.exists() ? target.canonicalFilePath()
                                             : QDir(parent).filePath(target.fileName()));
    // A missing data directory gives an empty home, which must not match another empty path.
    bool own = !home.isEmpty() && QFileInfo(resolved.absolutePath()).canonicalFilePath() == home &&
               ownName(resolved.fileName());
    // A hard link reaches the same file under a name of its own.
    const QDir dir(dataDirectory);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (own || !target.exists())
            break;
        own = ownName(name) && sameFile(dir.filePath(name), archivePath);
    }
    if (!own)
        return {};
    return QStringLiteral(
               "%1 is one of the data directory's own files; write the backup "
               "elsewhere")
        .arg(archivePath);
}

std::optional<FileKind> fileKind(const QString& name) {
    if (name == mainName() || name == systemName())
        return FileKind::Database;
    if (name == serverDumpName())
        return FileKind::ServerDump;
    if (name == manifestName())
        return FileKind::Manifest;
    if (name == fileName(version_file::path(QString())))
        return FileKind::VersionFile;
    if (name == QLatin1String("quill.ini"))
        return FileKind::Settings;
    // Both a.rtm and A.RTM are templates, but a bare .rtm and names starting with a dot are not.
    if (name.size() > 4 && name.endsWith(QLatin1String(".rtm"), Qt::CaseInsensitive) &&
        !name.startsWith(QLatin1Char('.'))) {
        return FileKind::Template;
    }
    return std::nullopt;
}

QStringList filesToBackUp(const QString& dataDirectory, Database::Engine engine) {
    QStringList files = engine == Database::Engine::Server ? QStringList{serverDumpName()}
                                                           : QStringList{mainName(), systemName()};
    const QDir dir(dataDirectory);
    // The databases or the dump are already listed, without a look at the disk. The scan leaves
    // out symbolic links, and a database file it meets is not listed twice because only the three
    // kinds below pass.
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const std::optional<FileKind> kind = fileKind(name);
        if (kind == FileKind::Template || kind == FileKind::VersionFile ||
            kind == FileKind::Settings) {
            files << name;
        }
    }
    return files;
}

int writeBackup(Database& db, const QString& dataDirectory, const QString& archivePath,
                const Progress& progress) {
    if (const QString problem = archivePathProblem(dataDirectory, archivePath);
        !problem.isEmpty()) {
        throw Refusal(problem);
    }
    // Declared before zip and so destroyed after it: the library reads the copies again in
    // close(), and they must still be there.
    QTemporaryDir snapshots;
    if (!snapshots.isValid()) {
        throw DbError(
            QStringLiteral("Cannot create a temporary directory: %1").arg(snapshots.errorString()));
    }
    const QStringList files = filesToBackUp(dataDirectory, db.engine());
    ZipWriter zip(archivePath);
    if (db.engine() == Database::Engine::Server) {
        if (progress.file)
            progress.file(serverDumpName());
        const QString copy = snapshots.filePath(serverDumpName());
        server_dump::write(db, copy);
        zip.add(copy, serverDumpName());
    } else {
        ReadTransaction read(db);
        for (const auto& [name, schema] :
             {std::pair{mainName(), "main"}, std::pair{systemName(), "sys"}}) {
            if (progress.file)
                progress.file(name);
            const QString copy = snapshots.filePath(name);
            embedded_files::snapshot(embeddedStore(db, "A backup of the files"), schema, copy);
            zip.add(copy, name);
        }
    }
    const QDir dir(dataDirectory);
    for (const QString& name : files) {
        const std::optional<FileKind> kind = fileKind(name);
        // These were added above from their snapshot or dump; the live database files are not
        // archived directly.
        if (kind == FileKind::Database || kind == FileKind::ServerDump)
            continue;
        if (progress.file)
            progress.file(name);
        zip.add(dir.filePath(name), name);
    }
    // Comes after the last add(), since the manifest lists only the checksums collected so far.
    zip.addManifest(QString::fromLatin1(kProgramVersion));
    zip.close(progress.percent);
    // The manifest is not counted: two databases, three templates, the version file and quill.ini
    // return 7, though the archive has eight entries.
    return static_cast<int>(files.size());
}

}  // namespace backup
