#include "data/Session.h"
#include "data/TableServices.h"
#include "shell/Backup.h"
#include "shell/ZipReader.h"

#include <sqlite3.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <cstdio>
#include <vector>

namespace backup {

namespace {

bool isAbsolute(const QString& name) {
    return name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
           (name.size() >= 2 && name.at(1) == QLatin1Char(':'));
}

bool leavesDirectory(const QString& name) {
    const QStringList parts =
        QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return parts.contains(QLatin1String(".."));
}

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

using Sink = std::function<std::function<bool(const char*, qint64)>(const ZipReader::Entry&)>;

// Checks every name first, then reads every entry through; `sink` gives the
// writer of each entry (none when only checking). Throws with the problem.
int readArchive(const QString& archivePath, const Sink& sink, const Progress& progress) {
    const ZipReader zip(archivePath);
    std::vector<ZipReader::Entry> entries;
    QSet<QString> seen;
    bool hasMainFile = false;
    for (qint64 i = 0; i < zip.count(); ++i) {
        const ZipReader::Entry e = zip.entry(i);
        if (const QString problem = nameProblem(e); !problem.isEmpty())
            throw Error(problem);
        if (seen.contains(e.name))
            throw Error(QStringLiteral("Archive entry \"%1\" appears twice").arg(e.name));
        seen.insert(e.name);
        hasMainFile = hasMainFile || e.name == QFileInfo(Session::mainFile(QString())).fileName();
        entries.push_back(e);
    }
    if (!hasMainFile)
        throw Error(QStringLiteral("%1 is no backup of the data files").arg(archivePath));
    for (qint64 i = 0; i < static_cast<qint64>(entries.size()); ++i) {
        const ZipReader::Entry& e = entries[static_cast<std::size_t>(i)];
        if (progress.file)
            progress.file(e.name);
        qint64 done = 0;
        const auto writer = sink ? sink(e) : std::function<bool(const char*, qint64)>();
        const QString problem = zip.read(i, [&](const char* data, qint64 n) {
            done += n;
            if (progress.percent && e.size > 0)
                progress.percent(static_cast<int>(done * 100 / e.size));
            return !writer || writer(data, n);
        });
        if (!problem.isEmpty()) {
            throw Error(QStringLiteral("Archive entry \"%1\" is damaged: %2").arg(e.name, problem));
        }
    }
    return static_cast<int>(entries.size());
}

QString databaseProblem(const QString& path) {
    sqlite3* db = nullptr;
    QString problem;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        problem = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
    } else {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK ||
            sqlite3_step(stmt) != SQLITE_ROW) {
            problem = QString::fromUtf8(sqlite3_errmsg(db));
        } else if (const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                   !result || qstrcmp(result, "ok") != 0) {
            problem = QString::fromUtf8(result ? result : "no result");
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return problem;
}

bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The extracted files, first beside their targets under temporary names, then
// swapped in one by one with the replaced files kept until all went well.
class Swap {
  public:
    explicit Swap(QString dataDirectory) : dir_(std::move(dataDirectory)) {}
    ~Swap() {
        for (const File& f : files_) {
            QFile::remove(f.incoming);
            if (committed_)
                QFile::remove(f.previous);
        }
    }
    Swap(const Swap&) = delete;
    Swap& operator=(const Swap&) = delete;

    std::function<bool(const char*, qint64)> receive(const ZipReader::Entry& e) {
        auto temp = std::make_shared<QTemporaryFile>(
            QDir(dir_).filePath(QStringLiteral(".restore-XXXXXX")));
        if (!temp->open())
            throw Error(QStringLiteral("Cannot write in %1: %2").arg(dir_, temp->errorString()));
        temp->setAutoRemove(false);
        files_.push_back({e.name, temp->fileName(), QString(), false});
        current_ = temp;
        return [temp](const char* data, qint64 n) { return temp->write(data, n) == n; };
    }

    void flushLast() {
        if (!current_)
            return;
        const bool ok = current_->flush() && ::fsync(current_->handle()) == 0;
        current_->close();
        current_.reset();
        if (!ok)
            throw Error(QStringLiteral("Cannot write %1").arg(files_.back().name));
    }

    void checkDatabases() const {
        for (const File& f : files_) {
            if (fileKind(f.name) != FileKind::Database)
                continue;
            if (const QString problem = databaseProblem(f.incoming); !problem.isEmpty()) {
                throw Error(QStringLiteral("Archive entry \"%1\" is no sound database: %2")
                                .arg(f.name, problem));
            }
        }
    }

    void moveIntoPlace() {
        for (File& f : files_) {
            const QString target = QDir(dir_).filePath(f.name);
            if (QFileInfo::exists(target)) {
                f.previous = reserveName();
                if (!renameOver(target, f.previous))
                    fail(f.name);
            }
            // A journal left by the replaced file must not be rolled into the new one.
            if (fileKind(f.name) == FileKind::Database) {
                for (const char* suffix : {"-journal", "-wal", "-shm"})
                    QFile::remove(target + QLatin1String(suffix));
            }
            if (!renameOver(f.incoming, target))
                fail(f.name);
            f.moved = true;
        }
    }

    void moveBack() {
        for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
            const QString target = QDir(dir_).filePath(it->name);
            if (it->moved) {
                QFile::remove(target);
                it->moved = false;
            }
            if (!it->previous.isEmpty() && renameOver(it->previous, target))
                it->previous.clear();
        }
    }

    void commit() { committed_ = true; }

  private:
    struct File {
        QString name;
        QString incoming;
        QString previous;
        bool moved;
    };

    QString reserveName() {
        QTemporaryFile reserved(QDir(dir_).filePath(QStringLiteral(".replaced-XXXXXX")));
        if (!reserved.open())
            throw Error(QStringLiteral("Cannot write in %1").arg(dir_));
        reserved.setAutoRemove(false);
        return reserved.fileName();
    }

    [[noreturn]] void fail(const QString& name) {
        moveBack();
        throw Error(QStringLiteral("Cannot put %1 in place in %2").arg(name, dir_));
    }

    QString dir_;
    std::vector<File> files_;
    std::shared_ptr<QTemporaryFile> current_;
    bool committed_ = false;
};

}  // namespace

QString archiveProblem(const QString& archivePath) {
    try {
        readArchive(archivePath, {}, {});
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

int restoreBackup(Session& session, const QString& archivePath, const Progress& progress) {
    const QString dir = session.state().dataDirectory;
    Swap swap(dir);
    const int count = readArchive(
        archivePath,
        [&swap](const ZipReader::Entry& e) {
            swap.flushLast();
            return swap.receive(e);
        },
        progress);
    swap.flushLast();
    swap.checkDatabases();

    session.tables().openOrCloseTables(QStringLiteral("all"), false);
    session.closeDatabase();
    try {
        swap.moveIntoPlace();
        session.reopenDatabase();
    } catch (...) {
        swap.moveBack();
        session.reopenDatabase();
        throw;
    }
    swap.commit();
    return count;
}

}  // namespace backup
