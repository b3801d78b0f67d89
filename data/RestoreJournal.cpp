/*
 * Keeps the record on disk that lets an interrupted swap of data files be settled at the next
 * start. The state is carried by which journal name exists: the pending one means the swap must be
 * undone, the committed one means it only needs cleaning up. The caller writes the journal with
 * begin(), does its renames, then calls commit() and finish(), or undo() if it gives up before the
 * commit. recover() reads the same two names under the lock and calls finish() or undo() itself.
 * Each journal is deleted last, so a run cut short can be repeated.
 */
#include "data/RestoreJournal.h"

#include "data/DbError.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <cstdio>

namespace restore_journal {

namespace {

// Neither name starts with ".restore-", so the sweep of temporary files leaves both journals
// alone.
const QString kPending = QStringLiteral(".restore.journal");
const QString kCommitted = QStringLiteral(".restore.done");

std::function<void(int)>& stepHook() {
    static std::function<void(int)> hook;
    return hook;
}

QString pathIn(const QString& dir, const QString& name) {
    return QDir(dir).filePath(name);
}

// std::rename replaces an existing target in one step, while QFile::rename refuses to overwrite.
bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A rename is on disk only once its directory is.
void syncDirectory(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A missing, unreadable or malformed journal yields an empty list, and an absent key yields an
// empty string, which sound() refuses for the name and the incoming file.
std::vector<Move> read(const QString& path) {
    QFile f(path);
    std::vector<Move> moves;
    if (!f.open(QIODevice::ReadOnly))
        return moves;
    const QJsonArray list = QJsonDocument::fromJson(f.readAll()).array();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        moves.push_back({o.value(QStringLiteral("name")).toString(),
                         o.value(QStringLiteral("incoming")).toString(),
                         o.value(QStringLiteral("previous")).toString()});
    }
    return moves;
}

// Only names of the swap's own temporary files are acted on, so a damaged or
// hand-made journal cannot remove the office's files.
bool sound(const Move& m) {
    const auto plain = [](const QString& n) { return !n.contains(QLatin1Char('/')); };
    return plain(m.name) && !m.name.isEmpty() && !m.name.startsWith(QLatin1Char('.')) &&
           plain(m.incoming) && m.incoming.startsWith(QLatin1String(".restore-")) &&
           plain(m.previous) &&
           (m.previous.isEmpty() || m.previous.startsWith(QLatin1String(".replaced-")));
}

void undoMove(const QString& dir, const Move& m) {
    const QString target = pathIn(dir, m.name);
    const QString incoming = pathIn(dir, m.incoming);
    // The incoming file still being there shows that its rename into place has not happened. With
    // no previous file and the incoming one gone, the target is the new file and is removed; with
    // the incoming one left, the target is not touched.
    const bool incomingLeft = QFileInfo::exists(incoming);
    if (m.previous.isEmpty()) {
        // A missing previous file means the old one was not yet moved aside, or is already back,
        // so the target stays as it is.
        if (!incomingLeft)
            QFile::remove(target);
    } else if (const QString previous = pathIn(dir, m.previous); QFileInfo::exists(previous)) {
        if (!renameOver(previous, target))
            throw DbError(QStringLiteral("Cannot put %1 back in place in %2").arg(m.name, dir));
    }
    if (incomingLeft)
        QFile::remove(incoming);
}

int removeTemporaries(const QString& dir) {
    int removed = 0;
    const QDir d(dir);
    // The names start with a dot, so they are listed only with QDir::Hidden.
    for (const QString& name : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isTemporaryName(name) && QFile::remove(d.filePath(name)))
            ++removed;
    }
    return removed;
}

}  // namespace

QString lockPath(const QString& dataDirectory) {
    return pathIn(dataDirectory, QStringLiteral(".restore.lock"));
}

bool isTemporaryName(const QString& fileName) {
    return fileName.startsWith(QLatin1String(".restore-")) ||
           fileName.startsWith(QLatin1String(".replaced-"));
}

void begin(const QString& dataDirectory, const std::vector<Move>& moves) {
    QJsonArray list;
    for (const Move& m : moves) {
        list.append(QJsonObject{{QStringLiteral("name"), m.name},
                                {QStringLiteral("incoming"), m.incoming},
                                {QStringLiteral("previous"), m.previous}});
    }
    QSaveFile f(pathIn(dataDirectory, kPending));
    // The order matters: flush() hands Qt's buffer to the system, fsync() puts it on disk, and
    // only then does commit() rename the file to the journal's name, so no half-written journal
    // appears under it.
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(list).toJson()) < 0 || !f.flush() ||
        ::fsync(f.handle()) != 0 || !f.commit()) {
        throw DbError(QStringLiteral("Cannot write the restore journal in %1: %2")
                          .arg(dataDirectory, f.errorString()));
    }
    syncDirectory(dataDirectory);
}

void commit(const QString& dataDirectory) {
    // This single rename is the turning point: a stop before it leads recover() to undo the swap,
    // a stop after it to finish it.
    if (!renameOver(pathIn(dataDirectory, kPending), pathIn(dataDirectory, kCommitted))) {
        throw DbError(QStringLiteral("Cannot mark the restore done in %1").arg(dataDirectory));
    }
    syncDirectory(dataDirectory);
}

void finish(const QString& dataDirectory) {
    const QString journal = pathIn(dataDirectory, kCommitted);
    for (const Move& m : read(journal)) {
        if (!sound(m))
            continue;
        // Usually gone already, having been renamed into place; removing a missing file merely
        // returns false.
        QFile::remove(pathIn(dataDirectory, m.incoming));
        if (!m.previous.isEmpty())
            QFile::remove(pathIn(dataDirectory, m.previous));
    }
    QFile::remove(journal);
}

void undo(const QString& dataDirectory) {
    const QString journal = pathIn(dataDirectory, kPending);
    std::vector<Move> moves = read(journal);
    // Last move first, the reverse of the order in the journal. If a file cannot be put back, the
    // exception leaves the journal in place for another try.
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        if (sound(*it))
            undoMove(dataDirectory, *it);
    }
    // The restored names must be on disk before the journal that could repeat the work is deleted.
    syncDirectory(dataDirectory);
    QFile::remove(journal);
}

QString recover(const QString& dataDirectory) {
    if (!QFileInfo(dataDirectory).isDir())
        return {};
    QLockFile lock(lockPath(dataDirectory));
    // Does not wait: a lock held elsewhere means a restore is running, and its files must not be
    // touched. The lock is released when this function returns or throws.
    if (!lock.tryLock(0))
        return {};
    QString done;
    if (QFileInfo::exists(pathIn(dataDirectory, kCommitted))) {
        finish(dataDirectory);
        done = QStringLiteral("An interrupted restore was completed");
    }
    if (QFileInfo::exists(pathIn(dataDirectory, kPending))) {
        undo(dataDirectory);
        done = QStringLiteral(
            "An interrupted restore was undone; the data files are those from "
            "before it");
    }
    // Must come after both steps above, since a ".replaced-" file may be the only copy of the old
    // data until undo() has put it back.
    if (removeTemporaries(dataDirectory) > 0 && done.isEmpty())
        done = QStringLiteral("The temporary files of a broken-off restore were removed");
    return done;
}

void setStepHook(std::function<void(int step)> hook) {
    stepHook() = std::move(hook);
}

void reached(int step) {
    if (stepHook())
        stepHook()(step);
}

}  // namespace restore_journal
