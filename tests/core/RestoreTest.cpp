/*
 * Tests backup and restore on a real data directory, including broken archives, interrupted swaps,
 * file modes and foreign security seals. SetUp writes a mark into both databases and takes backups
 * between changes, so marks() tells which state each database holds. unpack() and pack() take
 * archives apart and rebuild them altered, and contents() compares the directory byte by byte.
 * Step hooks break a restore off at a chosen point, and start() then opens the directory as a new
 * run of the program would.
 */
#include "data/DbError.h"
#include "data/Refusal.h"
#include "data/RestoreJournal.h"
#include "data/SecuritySeal.h"
#include "data/Transaction.h"
#include "security/LoginAttempt.h"
#include "shell/Backup.h"
#include "tests/QtPrinters.h"
#include "tests/core/CliRun.h"
#include "tests/core/FileBytes.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

namespace {

using Entries = std::vector<std::pair<QString, QByteArray>>;

// An archive that cannot be opened gives an empty list. Entries keep the archive's order.
Entries unpack(const QString& archive) {
    Entries entries;
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    if (!z)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        // The size is the unpacked one, so a single read can fill the buffer.
        QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        entries.emplace_back(QString::fromUtf8(st.name), bytes);
    }
    // The archive was only read, so it is let go without writing anything back.
    zip_discard(z);
    return entries;
}

void pack(const QString& archive, const Entries& entries) {
    // ZIP_CREATE opens an existing archive and adds to it, so entries of the previous case would
    // remain if the file were not removed.
    QFile::remove(archive);
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The final 0 leaves the bytes with the caller. libzip reads them only in zip_close, so
        // the entries must live until then.
        zip_source_t* source =
            zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0)
            << zip_strerror(z);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// The list is taken by value, so the caller's archive keeps its entry.
Entries without(Entries entries, const QString& name) {
    std::erase_if(entries, [&](const auto& e) { return e.first == name; });
    return entries;
}

// The reference points into the list and is valid only until the list grows or shrinks. For an
// unknown name a shared empty array comes back, and writing to it changes no archive.
QByteArray& entry(Entries& entries, const QString& name) {
    for (auto& [n, bytes] : entries) {
        if (n == name)
            return bytes;
    }
    static QByteArray none;
    return none;
}

// A sound SQLite file that some other program wrote.
QByteArray foreignDatabase(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('hello')", nullptr,
                 nullptr, nullptr);
    // The database is closed before the file is read, so the bytes returned are those of a
    // finished file.
    sqlite3_close(db);
    return readAll(path);
}

const QString kMain = QStringLiteral("quill.db");
const QString kSystem = QStringLiteral("quillsys.db");

// A directory whose business and system databases each carry a mark, with a
// backup taken while both read "Backed up" and another taken later.
class RestoreTest : public StartedDataDir {
  protected:
    void SetUp() override {
        StartedDataDir::SetUp();
        // A fatal failure in the base SetUp ends only that function, so it has to be checked
        // before the database is used here.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(elsewhere_.isValid());
        db().execute(QStringLiteral("INSERT INTO client (code, name) VALUES ('C1', 'x')"));
        // Three states follow one another: GOOD.ZIP holds "Backed up", LATER.ZIP holds "Later",
        // and the directory is left at "Current". A restore can thus be recognised by its mark.
        mark(db(), QStringLiteral("Backed up"));
        backup::writeBackup(db(), dir(), archive(QStringLiteral("GOOD.ZIP")));
        mark(db(), QStringLiteral("Later"));
        backup::writeBackup(db(), dir(), archive(QStringLiteral("LATER.ZIP")));
        mark(db(), QStringLiteral("Current"));
    }

    static void mark(Database& db, const QString& text) {
        // Both databases are changed through one connection with the same parameter, so after a
        // sound restore the two marks must agree. Different marks would mean files from two
        // different states.
        db.execute(QStringLiteral("UPDATE client SET name=:t WHERE code='C1'; "
                                  "UPDATE prefer SET coname=:t"),
                   {{":t", text}});
    }

    // The business database's mark, then the system database's.
    static QStringList marks(Database& db) {
        return {db.scalar(QStringLiteral("SELECT name FROM client WHERE code='C1'")).toString(),
                db.scalar(QStringLiteral("SELECT coname FROM prefer")).toString()};
    }

    QString dir() const { return dataDir().path(); }
    QString path(const QString& name) const { return QDir(dir()).filePath(name); }
    QString archive(const QString& name) const { return elsewhere_.filePath(name); }

    QMap<QString, QByteArray> contents() const {
        QMap<QString, QByteArray> files;
        // Hidden files are included, so a leftover whose name begins with a dot shows up as a
        // difference too.
        for (const QString& name : QDir(dir()).entryList(QDir::Files | QDir::Hidden))
            files[name] = readAll(path(name));
        return files;
    }

    // Goes through the whole startup, which is where a broken-off restore is settled. It also
    // checks the seals, so every start in these tests confirms that the security rows are intact.
    std::unique_ptr<Session> start() {
        StartupOptions options;
        options.dataDirectory = dir();
        options.passwordHasher = hashPassword;
        StartupResult started = runStartup(options, StartupFeedback{});
        EXPECT_FALSE(started.mustEnd) << started.openError.toStdString();
        EXPECT_EQ(security_seal::tamperReport(started.session->db()), QStringList());
        return std::move(started.session);
    }

    // Archives are kept outside the data directory, so they do not appear in contents().
    QTemporaryDir elsewhere_;
};

TEST_F(RestoreTest, HostileOrMismatchedArchivesLeaveTheDirectoryUnchanged) {
    struct Case {
        const char* what;
        std::function<Entries(const Entries& good, const Entries& later)> make;
        const char* reason;
    };
    const QString manifest = backup::manifestName();
    const QByteArray foreign = foreignDatabase(elsewhere_.filePath(QStringLiteral("other.db")));
    const std::vector<Case> cases = {
        {"the business database alone",
         [&](const Entries& good, const Entries&) { return without(good, kSystem); },
         "it lacks quillsys.db"},
        {"the business database of a later backup",
         [&](const Entries& good, const Entries& later) {
             // The manifest still describes the older quill.db, so the newer one is refused
             // although it is a sound database of this program.
             Entries mixed = good;
             Entries newer = later;
             entry(mixed, kMain) = entry(newer, kMain);
             return mixed;
         },
         "\"quill.db\" is not the file the backup wrote"},
        {"another program's database, no manifest",
         [&](const Entries& good, const Entries&) {
             // With the manifest left in, the foreign bytes would already be refused as not the
             // file the backup wrote. Without it the check of the tables is reached.
             Entries other = without(good, manifest);
             entry(other, kMain) = foreign;
             return other;
         },
         "holds no table client of this program"},
        {"the databases under each other's names, no manifest",
         [&](const Entries& good, const Entries&) {
             Entries swapped = without(good, manifest);
             // Both files are this program's own, but each lacks the tables that belong under its
             // new name.
             std::swap(entry(swapped, kMain), entry(swapped, kSystem));
             return swapped;
         },
         "of this program"},
        {"a file that unpacks a thousandfold",
         [&](const Entries& good, const Entries&) {
             Entries bomb = good;
             // 32 << 20 is 33554432 bytes, the 32 MB named in the message. Zeros shrink to almost
             // nothing, so the archive itself stays small.
             bomb.emplace_back(QStringLiteral("zeros.rtm"), QByteArray(32 << 20, '\0'));
             return bomb;
         },
         "\"zeros.rtm\" would unpack to 32 MB"},
        {"one name twice",
         [&](const Entries& good, const Entries&) {
             Entries twice = good;
             // libzip refuses to add a name twice, so two different names of equal length are
             // packed here and made the same afterwards.
             twice.emplace_back(QStringLiteral("aaaa.rtm"), QByteArray("one"));
             twice.emplace_back(QStringLiteral("bbbb.rtm"), QByteArray("two"));
             return twice;
         },
         "twice"},
    };
    const Entries good = unpack(archive(QStringLiteral("GOOD.ZIP")));
    const Entries later = unpack(archive(QStringLiteral("LATER.ZIP")));
    const QMap<QString, QByteArray> before = contents();
    const QString bad = archive(QStringLiteral("BAD.ZIP"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pack(bad, c.make(good, later));
        // Only the duplicate-name case contains this name. The replacement has the same length and
        // covers each place where the archive stores the name, so the offsets in the file remain
        // right.
        if (QByteArray bytes = readAll(bad); bytes.contains("bbbb.rtm")) {
            bytes.replace("bbbb.rtm", "aaaa.rtm");
            QFile out(bad);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
        }
        try {
            backup::restoreBackup(session(), bad);
            ADD_FAILURE() << "restored";
        } catch (const Refusal& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.reason))) << e.what();
        }
        // The files must be untouched and the open session must still answer from them, since a
        // refusal may not leave the office closed.
        EXPECT_EQ(contents(), before);
        EXPECT_EQ(marks(db()), QStringList({"Current", "Current"}));
    }
}

TEST_F(RestoreTest, ABackupIsNeverWrittenOverTheDirectorysOwnFiles) {
    // The symbolic link leads to quill.db under a harmless name, so comparing the given path alone
    // would miss it.
    ASSERT_TRUE(QFile::link(path(kMain), archive(QStringLiteral("link.zip"))));
    // A hard link has no target to follow, so it can be recognised only by the file it shares with
    // quillsys.db. Hard links need both directories on one file system.
    ASSERT_EQ(::link(QFile::encodeName(path(kSystem)).constData(),
                     QFile::encodeName(archive(QStringLiteral("hard.zip"))).constData()),
              0);
    const QMap<QString, QByteArray> before = contents();
    for (const QString& target :
         {path(kMain), path(kSystem), path(QStringLiteral("version.chk")),
          archive(QStringLiteral("link.zip")), archive(QStringLiteral("hard.zip"))}) {
        SCOPED_TRACE(target.toStdString());
        // The check made beforehand and the write itself must both refuse, so a caller that skips
        // the check still cannot overwrite a data file.
        EXPECT_FALSE(backup::archivePathProblem(dir(), target).isEmpty());
        EXPECT_THROW(backup::writeBackup(db(), dir(), target), Refusal);
        EXPECT_EQ(contents(), before);
    }
    // The data directory as such is allowed as a place for the archive; only its own files are
    // protected.
    EXPECT_EQ(backup::archivePathProblem(dir(), path(QStringLiteral("BACK.ZIP"))), QString());
}

// A kill at any point of the swap is stood in for by breaking it off after
// each of its steps; the next start must find the office wholly as it was
// or wholly as restored, with no temporary file left.
TEST_F(RestoreTest, ASwapBrokenOffAtAnyStepIsFinishedOrUndoneByTheNextStart) {
    const QStringList before = {QStringLiteral("Current"), QStringLiteral("Current")};
    const QStringList restored = {QStringLiteral("Backed up"), QStringLiteral("Backed up")};
    QSet<QString> outcomes;
    bool completed = false;
    // Each turn breaks off one step later. Once the number exceeds the steps there are, the hook
    // no longer throws, the restore completes and the loop ends; 50 only stops an endless run.
    for (int step = 1; !completed && step < 50; ++step) {
        SCOPED_TRACE(step);
        {
            std::unique_ptr<Session> s = start();
            // The turn before may have ended with the restored files, so the mark is set again to
            // keep the two outcomes distinguishable.
            mark(s->db(), QStringLiteral("Current"));
            restore_journal::setStepHook([step](int reached) {
                if (reached == step)
                    throw restore_journal::Interrupted();
            });
            try {
                backup::restoreBackup(*s, archive(QStringLiteral("GOOD.ZIP")));
                completed = true;
            } catch (const restore_journal::Interrupted&) {
            }
            // The hook stays set after the exception, so it is cleared before the next start runs.
            restore_journal::setStepHook({});
        }
        // The broken-off session went out of scope with the block above, so this start sees the
        // directory with no earlier session of the loop still holding it.
        std::unique_ptr<Session> again = start();
        const QStringList found = marks(again->db());
        // Both marks are compared together: one old and one restored database is the mixture that
        // must not occur.
        EXPECT_TRUE(found == before || found == restored) << found.join(" / ").toStdString();
        outcomes.insert(found.first());
        for (const QString& name : QDir(dir()).entryList(QDir::Files | QDir::Hidden)) {
            EXPECT_FALSE(restore_journal::isTemporaryName(name)) << name.toStdString();
            EXPECT_FALSE(name.startsWith(QLatin1String(".restore."))) << name.toStdString();
        }
    }
    EXPECT_TRUE(completed);
    // "Current" can come only from a swap that was undone, so its presence shows that early steps
    // are taken back. The uninterrupted last turn gives "Backed up" in any case.
    EXPECT_EQ(outcomes, QSet<QString>({"Current", "Backed up"}));
}

// A failure while the files are being replaced (a full disk, a file another
// program holds) is not a kill: the restore itself puts the replaced files
// back from its journal, reopens the office as it was and says what failed.
// Only a failure after the swap was committed leaves the restored files, which
// are then complete.
TEST_F(RestoreTest, ASwapThatFailsPartWayIsUndoneAtOnce) {
    const QStringList before = {QStringLiteral("Current"), QStringLiteral("Current")};
    std::vector<QStringList> found;
    for (int step = 1; step < 50; ++step) {
        // The hook throws an ordinary database error instead of Interrupted, so the restore has to
        // handle it itself. The same session is used throughout, because it must be open again
        // after each failure.
        restore_journal::setStepHook([step](int reached) {
            if (reached == step)
                throw DbError(QStringLiteral("No space left on the device"));
        });
        bool failed = false;
        try {
            backup::restoreBackup(session(), archive(QStringLiteral("GOOD.ZIP")));
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("No space left on the device"));
            failed = true;
        }
        restore_journal::setStepHook({});
        // No failure means that the step number lies beyond the last step, so each step has been
        // tried.
        if (!failed)
            break;
        found.push_back(marks(db()));
        if (found.back() == before) {
            for (const QString& name : QDir(dir()).entryList(QDir::Files | QDir::Hidden))
                EXPECT_FALSE(restore_journal::isTemporaryName(name)) << name.toStdString();
        }
        // A failure after the commit leaves "Backed up", so the mark is put back before the next
        // turn.
        mark(db(), QStringLiteral("Current"));
    }
    ASSERT_GE(found.size(), 3u) << "the swap replaces at least the two databases";
    // The last entry is left out because only a failure at the final step may come after the
    // commit. With four failures, for instance, the first three must read "Current" and the fourth
    // may read either way.
    for (std::size_t i = 0; i + 1 < found.size(); ++i)
        EXPECT_EQ(found[i], before) << "failure at step " << i + 1;
}

// A Qt message handler is a plain function pointer and its lambda can capture nothing, so the
// warnings need a place that outlives the test.
QStringList& qtWarnings() {
    static QStringList warnings;
    return warnings;
}

TEST_F(RestoreTest, RestoredFilesKeepTheDirectorysModeAndAnOldBackupGetsANote) {
    const QString old = archive(QStringLiteral("OLD.ZIP"));
    // Taking the manifest away makes a good backup look like one from before manifests were
    // written.
    const Entries oldEntries =
        without(unpack(archive(QStringLiteral("GOOD.ZIP"))), backup::manifestName());
    pack(old, oldEntries);
    // chmod is not subject to the umask, so the files have exactly this mode before the restore.
    // Files newly created in their place would not get it by themselves.
    for (const QString& name : {kMain, kSystem, QStringLiteral("version.chk")})
        ASSERT_EQ(::chmod(QFile::encodeName(path(name)).constData(), 0664), 0);
    QStringList notes;
    qtWarnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { qtWarnings() << text; });
    // The third callback receives notes. A backup without a manifest is accepted, but the user
    // must be told once.
    const int files =
        backup::restoreBackup(session(), old, {{}, {}, [&](const QString& n) { notes << n; }});
    // The handler applies to the whole process, so the earlier one is put back before the results
    // are checked.
    qInstallMessageHandler(previous);
    EXPECT_EQ(files, static_cast<int>(oldEntries.size()));
    EXPECT_EQ(qtWarnings(), QStringList());
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes.first().contains(QLatin1String("older backup without a manifest")));
    EXPECT_EQ(marks(db()), QStringList({"Backed up", "Backed up"}));
    for (const QString& name : {kMain, kSystem, QStringLiteral("version.chk")}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path(name)).constData(), &st), 0);
        // The mask removes the file type bits and leaves the permissions for the comparison.
        EXPECT_EQ(st.st_mode & 07777, 0664u) << name.toStdString();
    }
}

// Security rows sealed with another installation's key are restored only
// when the most privileged user accepts them; they are then sealed anew.
TEST_F(RestoreTest, AccessLevelsFromElsewhereNeedTheMostPrivilegedUser) {
    // The key is kept in process-wide state, so the directory's own key is saved to be put back
    // later.
    const QByteArray ours = security_seal::key();
    const auto sealWith = [this](const QByteArray& key) {
        // The key has to be set before sealing, since the seals are made with the key in force.
        // The transaction changes all of them together.
        security_seal::setKey(key);
        Transaction tx(db());
        security_seal::sealAll(db());
        tx.commit();
    };
    sealWith(security_seal::keyFor(QStringLiteral("another office")));
    backup::writeBackup(db(), dir(), archive(QStringLiteral("FOREIGN.ZIP")));
    // The archive now carries foreign seals. The directory is sealed with its own key again before
    // its contents are recorded, so only the archive is foreign.
    sealWith(ours);
    const QString foreign = archive(QStringLiteral("FOREIGN.ZIP"));
    const QMap<QString, QByteArray> before = contents();

    try {
        backup::restoreBackup(session(), foreign);
        ADD_FAILURE() << "restored";
    } catch (const Refusal& e) {
        // The reason is checked and not the text, since a caller needs it to tell this refusal
        // from others and ask for consent.
        EXPECT_EQ(e.reason(), Refusal::Reason::ForeignAccessLevels);
    }
    EXPECT_EQ(contents(), before);
    // Consent alone is not enough: the flag is refused as long as the session's operator lacks
    // level 0.
    EXPECT_THROW(backup::restoreBackup(session(), foreign, {}, {true}), Refusal)
        << "the session's operator is not logged in at level 0";
    EXPECT_EQ(contents(), before);

    LoginAttempt login(db(), 0);
    ASSERT_EQ(login.checkName(QStringLiteral("q")).step, LoginStep::Passed);
    ASSERT_EQ(login.checkPassword(QStringLiteral("q")).step, LoginStep::Passed);
    // The checked login is copied into the session, which is where the restore looks for the
    // operator's level.
    applyLogin(session().state().login, *login.user());
    backup::restoreBackup(session(), foreign, {}, {true});
    EXPECT_EQ(marks(db()), QStringList({"Current", "Current"}));
    // The marks cannot show that a restore took place, because the archive was also written at
    // "Current". The empty report shows that the restored rows now carry seals of this directory's
    // key.
    EXPECT_EQ(security_seal::tamperReport(db()), QStringList());
    EXPECT_EQ(session().state().login.userRecord, -1) << "the operator logs in again";
}

// Only the system database can check access when the business database
// cannot be opened; that is enough to restore, while a repair has nothing to
// work from and says so.
TEST_F(RestoreTest, ADamagedBusinessDatabaseIsRestoredButNotRepaired) {
    {
        // ReadWrite keeps the file's length and the rest of its pages. The first 100 bytes are the
        // SQLite header, so the file can no longer be opened as a database.
        QFile main(path(kMain));
        ASSERT_TRUE(main.open(QIODevice::ReadWrite));
        main.write(QByteArray(100, 'x'));
    }
    // The repair must get past the access check by way of the system database and then fail for
    // want of a readable business database, so both messages are expected.
    const CliRun repair =
        runCapturedIn(dir(), {QStringLiteral("check"), QStringLiteral("--force-repair")});
    EXPECT_EQ(repair.code, 1) << repair.err;
    EXPECT_NE(repair.err.find("access is checked against"), std::string::npos) << repair.err;
    EXPECT_NE(repair.err.find("cannot be repaired; restore a backup"), std::string::npos)
        << repair.err;

    const CliRun restore = runCapturedIn(
        dir(),
        {QStringLiteral("restore"), archive(QStringLiteral("GOOD.ZIP")), QStringLiteral("--yes")});
    // The damaged file must not prevent its own replacement: the restore may not depend on opening
    // it first.
    EXPECT_EQ(restore.code, 0) << restore.err;
    EXPECT_NE(restore.out.find("data files completed"), std::string::npos) << restore.out;
    // A new session is started so that the marks are read from the files the separate command put
    // in place.
    std::unique_ptr<Session> s = start();
    EXPECT_EQ(marks(s->db()), QStringList({"Backed up", "Backed up"}));
}

}  // namespace
