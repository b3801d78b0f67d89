/*
 * Checks that a backup written from a live data directory can be restored, that a bad archive is
 * refused before anything changes, and that dialog and command line follow their own rules for
 * names and overwriting. The fixture fills a data directory and keeps archives in a second
 * temporary directory, so they don't show up in listings of the first. A typical test writes the
 * archive, changes the database and files, restores, and then compares rows and bytes. The command
 * line tests reuse the same fixture but go through runCli() and judge exit codes and captured
 * output.
 */
#include "cli/CliCommands.h"
#include "data/AppConfig.h"
#include "data/Refusal.h"
#include "reports/ReportDefinitions.h"
#include "shell/Backup.h"
#include "shell/BackupFileName.h"
#include "tests/QtPrinters.h"
#include "tests/core/FileBytes.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>
#include <QDir>
#include <QFile>
#include <QMap>

namespace {

// A data directory with a template, the settings file, a file and a folder
// that are no part of a backup, and one client.
class BackupTest : public StartedDataDir {
  protected:
    // The base class has to run first, since dir() and db() used below come from it.
    void SetUp() override {
        StartedDataDir::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so without this
        // check the code below would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(elsewhere_.isValid());
        writeRealEstateMode(dir(), false);
        writeFile(path("repClist.rtm"), "template as backed up");
        writeFile(path("notes.txt"), "not a data file");
        ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("sub")));
        // The name looks like a template, but the file lies one level down. The list expected in
        // the first test lacks it, which shows that subdirectories are not backed up.
        writeFile(path("sub/repSub.rtm"), "in a subdirectory");
        db().execute(QStringLiteral("INSERT INTO client (code, name) VALUES (:code, :name)"),
                     {{":code", QStringLiteral("C1")}, {":name", QStringLiteral("First Estates")}});
    }

    QString dir() const { return dataDir().path(); }
    QString path(const QString& name) const { return QDir(dir()).filePath(name); }
    // The path lies outside the data directory, so an archive never disturbs contents() or the
    // listing of files left after a restore.
    QString archive(const QString& name = QStringLiteral("BACK.ZIP")) const {
        return elsewhere_.filePath(name);
    }

    // Asks db() afresh on each call, so after a restore the answer comes from the reopened
    // database.
    QString clientName() {
        return db().scalar(QStringLiteral("SELECT name FROM client WHERE code='C1'")).toString();
    }

    // Every file of the data directory by name with its bytes.
    QMap<QString, QByteArray> contents() const {
        // Hidden files are included so that a leftover dot file would also count as a change.
        // Subdirectories are not entered, so a change inside "sub" would go unnoticed here.
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(dir()).entryList(QDir::Files | QDir::Hidden))
            files[name] = readAll(path(name));
        return files;
    }

    // Deleted with its archives when the fixture is destroyed.
    QTemporaryDir elsewhere_;
};

TEST_F(BackupTest, RestoreBringsBackTheDataAsBackedUp) {
    QStringList logged;
    // The first callback receives one name per data file; the other two are left empty. The
    // manifest is not counted: the archive holds six entries, while the return value and the log
    // both give five.
    const int files = backup::writeBackup(db(), dir(), archive(),
                                          {[&](const QString& n) { logged << n; }, {}, {}});
    const QStringList expected{"quill.db", "quillsys.db", "quill.ini", "repClist.rtm",
                               "version.chk"};
    EXPECT_EQ(files, expected.size());
    QStringList names = entryNames(archive());
    // Both sides are sorted because the order of entries within the archive is not part of what is
    // checked.
    names.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    // The manifest travels in the archive only; it never lands in the directory.
    QStringList archived = sortedExpected + QStringList{backup::manifestName()};
    archived.sort();
    EXPECT_EQ(names, archived);
    EXPECT_EQ(logged.size(), expected.size());

    // One change of each kind follows: an updated row, a new row, a template and a setting. The
    // new row C2 tells replacing the database from merging into it, as it must be gone after the
    // restore.
    db().execute(QStringLiteral("UPDATE client SET name='Changed' WHERE code='C1'"));
    db().execute(QStringLiteral("INSERT INTO client (code, name) VALUES ('C2', 'Later')"));
    writeFile(path("repClist.rtm"), "template changed later");
    writeRealEstateMode(dir(), true);

    // An empty text means that no problem was found.
    EXPECT_EQ(backup::archiveProblem(archive()), QString());
    EXPECT_EQ(backup::restoreBackup(session(), archive()), expected.size());
    EXPECT_EQ(clientName(), QStringLiteral("First Estates"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM client WHERE code='C2'")).toInt(),
              0);
    EXPECT_EQ(readAll(path("repClist.rtm")), QByteArray("template as backed up"));
    EXPECT_FALSE(readRealEstateMode(dir()));
    // The restore leaves alone what the archive doesn't hold.
    EXPECT_EQ(readAll(path("notes.txt")), QByteArray("not a data file"));
    // Only the restored files are left: no temporary or replaced copies.
    QStringList left = QDir(dir()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("notes.txt"));
    left.sort();
    EXPECT_EQ(left, sortedExpected);
    // The reopened session writes to the restored files.
    db().execute(QStringLiteral("UPDATE client SET name='After' WHERE code='C1'"));
    EXPECT_EQ(clientName(), QStringLiteral("After"));
}

// Three names tell the outcomes apart: "First Estates" would mean the old archive was kept,
// "Third" that nothing was restored. Only "Second" fits an archive replaced by the later backup.
TEST_F(BackupTest, SecondBackupReplacesTheFirst) {
    backup::writeBackup(db(), dir(), archive());
    db().execute(QStringLiteral("UPDATE client SET name='Second' WHERE code='C1'"));
    backup::writeBackup(db(), dir(), archive());
    db().execute(QStringLiteral("UPDATE client SET name='Third' WHERE code='C1'"));
    backup::restoreBackup(session(), archive());
    EXPECT_EQ(clientName(), QStringLiteral("Second"));
}

// A sound backup with one entry added that must make the whole archive refused.
struct BadEntry {
    // The name is stored in the archive as given, path parts included. With link set, the entry is
    // marked as a symbolic link; with damaged set, one byte of its content is changed afterwards.
    // The reason is a part of the message the refusal must contain.
    const char* name;
    bool link;
    bool damaged;
    const char* reason;
};

// Adds the entry to an archive that must already exist, since zip_open() gets no flag to create
// one. A failed ASSERT here returns only from this helper, and the calling test goes on.
void addEntry(const QString& archive, const BadEntry& bad, const QByteArray& content) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), 0, &code);
    ASSERT_NE(z, nullptr);
    // The last argument 0 leaves ownership of the buffer with the caller. libzip reads it only in
    // zip_close(), so content has to live until then.
    zip_source_t* source =
        zip_source_buffer(z, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
    const zip_int64_t index = zip_file_add(z, bad.name, source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << zip_strerror(z);
    // Stored without compression, so the content appears byte for byte in the archive and damage()
    // can find it.
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    if (bad.link) {
        // Unix attributes keep the file mode in the upper 16 bits: S_IFLNK | 0777 is 0xA1FF, which
        // becomes 0xA1FF0000 after the shift.
        zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // The entry is written to disk only here; until then the changes exist in memory.
    ASSERT_EQ(zip_close(z), 0);
}

// Overwrites the fourth byte of the stored content, turning "0123" into "012X". The length stays
// the same, so the archive's structure still holds and only the entry's checksum no longer fits.
void damage(const QString& archive, const QByteArray& content) {
    QByteArray bytes = readAll(archive);
    const qsizetype at = bytes.indexOf(content);
    ASSERT_GE(at, 0);
    bytes[at + 3] = 'X';
    writeFile(archive, bytes);
}

TEST_F(BackupTest, RefusedArchiveLeavesTheDirectoryUnchanged) {
    // All but "evil.sh" end in .rtm like a real template, so their refusal has to come from the
    // path, the link mark or the damage and not from the kind of file.
    const BadEntry cases[] = {
        {"../x.rtm", false, false, "leaves the data directory"},
        {"/tmp/x.rtm", false, false, "is an absolute path"},
        {"link.rtm", true, false, "is a link"},
        {"repDamaged.rtm", false, true, "is damaged"},
        {"evil.sh", false, false, "is not a data file"},
        {"sub/repSub.rtm", false, false, "is not a plain file name"},
    };
    backup::writeBackup(db(), dir(), archive(QStringLiteral("GOOD.ZIP")));
    // Changed after the good backup, so a restore that got through, even partly, would show as
    // "First Estates" instead of "Kept".
    db().execute(QStringLiteral("UPDATE client SET name='Kept' WHERE code='C1'"));
    const QMap<QString, QByteArray> before = contents();
    const QByteArray content("0123456789 an entry of the archive 0123456789");
    for (const BadEntry& bad : cases) {
        SCOPED_TRACE(bad.name);
        const QString bad_archive = archive(QStringLiteral("BAD.ZIP"));
        // QFile::copy() does not overwrite, so the previous case's archive has to go first. Each
        // case then starts from the sound backup with just one bad entry.
        QFile::remove(bad_archive);
        ASSERT_TRUE(QFile::copy(archive(QStringLiteral("GOOD.ZIP")), bad_archive));
        addEntry(bad_archive, bad, content);
        if (bad.damaged)
            damage(bad_archive, content);
        // Caught by hand instead of with EXPECT_THROW because the text of the refusal is checked
        // too.
        try {
            backup::restoreBackup(session(), bad_archive);
            ADD_FAILURE() << "restored";
        } catch (const Refusal& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(bad.reason))) << e.what();
        }
        // The check on its own must give the same reason as the restore.
        EXPECT_TRUE(backup::archiveProblem(bad_archive).contains(QLatin1String(bad.reason)));
        EXPECT_EQ(contents(), before);
        EXPECT_EQ(clientName(), QStringLiteral("Kept"));
    }
}

// Here the archive can't even be opened as a ZIP file. Only the refusal is required, not a certain
// wording.
TEST_F(BackupTest, NotAnArchiveIsRefused) {
    writeFile(archive(), "plain text, no ZIP");
    EXPECT_FALSE(backup::archiveProblem(archive()).isEmpty());
    const QMap<QString, QByteArray> before = contents();
    EXPECT_THROW(backup::restoreBackup(session(), archive()), Refusal);
    EXPECT_EQ(contents(), before);
}

TEST(BackupFileNameTest, NamesFollowTheDialogRules) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // An existing archive and a folder, so that the cases can meet a name that is there and one
    // that is taken by a directory.
    writeFile(QDir(base.path()).filePath(QStringLiteral("old.zip")), "x");
    ASSERT_TRUE(QDir(base.path()).mkdir(QStringLiteral("folder")));
    struct Case {
        QString typed;
        backup::Direction direction;
        bool valid;
        QString name;
        QString warning;
        QString hint;
    };
    using D = backup::Direction;
    // A name without an extension gets ".ZIP", while an existing ".zip" keeps its case. A missing
    // file on restore gives only a hint, but an unusable name gives a warning and is returned as
    // typed.
    const Case cases[] = {
        {"backup", D::Backup, true, "backup.ZIP", "", ""},
        {"PROPBACK.ZIP", D::Backup, true, "PROPBACK.ZIP", "", ""},
        {"old.zip", D::Restore, true, "old.zip", "", ""},
        {"missing.ZIP", D::Restore, false, "missing.ZIP", "", "File name does not exist"},
        {"folder", D::Backup, false, "folder", "File name is not valid", ""},
        {"", D::Backup, false, "", "File name is not valid", ""},
        {"nodir/x.ZIP", D::Backup, false, "nodir/x.ZIP", "File name is not valid", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const backup::FileNameCheck check =
            backup::checkFileName(c.typed, base.path(), c.direction);
        EXPECT_EQ(check.valid, c.valid);
        EXPECT_EQ(check.name, c.name);
        EXPECT_EQ(check.warning, c.warning);
        EXPECT_EQ(check.hint, c.hint);
    }
    // The test file made to try the name is gone again.
    EXPECT_FALSE(QFileInfo::exists(QDir(base.path()).filePath(QStringLiteral("backup"))));
    // Everything from the first dot of the file name on is replaced, so "data.bak.old" becomes
    // "data.ZIP" and not "data.bak.ZIP".
    EXPECT_EQ(backup::zipNameOfChoice(QStringLiteral("/m/data.bak.old")),
              QStringLiteral("/m/data.ZIP"));
    EXPECT_EQ(backup::zipNameOfChoice(QStringLiteral("/m/data.zip")),
              QStringLiteral("/m/data.zip"));
    EXPECT_EQ(backup::overwriteQuestion(QStringLiteral("A.ZIP")),
              QStringLiteral("File A.ZIP exists. Overwrite?"));
}

class BackupCliTest : public BackupTest {
  protected:
    // The current directory belongs to the whole process. Left as it is, later tests would start
    // in a directory that is deleted along with elsewhere_.
    void TearDown() override { QDir::setCurrent(previous_); }

    // Puts the data directory in front, so {"backup", "CLI.ZIP"} runs as "--data <dir> backup
    // CLI.ZIP". The output of the latest run replaces that of the one before in out_ and err_.
    int run(QStringList arguments) {
        arguments.prepend(dir());
        arguments.prepend(QStringLiteral("--data"));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = runCli(arguments);
        out_ = QString::fromStdString(testing::internal::GetCapturedStdout());
        err_ = QString::fromStdString(testing::internal::GetCapturedStderr());
        return code;
    }

    // Set when the fixture is constructed, thus before a test can change the directory.
    QString previous_ = QDir::currentPath();
    QString out_;
    QString err_;
};

TEST_F(BackupCliTest, BackupAndRestoreFromTheCommandLine) {
    // The archive is relative to where the command was typed, not to the data.
    ASSERT_TRUE(QDir::setCurrent(elsewhere_.path()));
    EXPECT_EQ(run({QStringLiteral("backup"), QStringLiteral("CLI.ZIP")}), 0) << err_.toStdString();
    // quillctl's start gave the data directory the report templates it lacked;
    // the fixture's own repClist.rtm is kept.
    const qsizetype files = 5 + shippedTemplateNames().size() - 1;
    EXPECT_TRUE(out_.contains(QStringLiteral("Backup of %1 data files completed").arg(files)))
        << out_.toStdString();
    EXPECT_TRUE(QFileInfo::exists(archive(QStringLiteral("CLI.ZIP"))));
    // Set again before each run, so that "CLI.ZIP" means the same file wherever the previous run
    // left the current directory.
    ASSERT_TRUE(QDir::setCurrent(elsewhere_.path()));
    // The command line refuses to replace an existing archive, whereas writeBackup() itself does
    // replace it.
    EXPECT_EQ(run({QStringLiteral("backup"), QStringLiteral("CLI.ZIP")}), 1);

    db().execute(QStringLiteral("UPDATE client SET name='Changed' WHERE code='C1'"));
    ASSERT_TRUE(QDir::setCurrent(elsewhere_.path()));
    // Without --yes the restore stops with its own exit code, 2, and the database keeps the
    // changed name.
    EXPECT_EQ(run({QStringLiteral("restore"), QStringLiteral("CLI.ZIP")}), 2);
    EXPECT_EQ(clientName(), QStringLiteral("Changed"));
    ASSERT_TRUE(QDir::setCurrent(elsewhere_.path()));
    EXPECT_EQ(run({QStringLiteral("restore"), QStringLiteral("CLI.ZIP"), QStringLiteral("--yes")}),
              0)
        << err_.toStdString();
    EXPECT_TRUE(out_.contains(QStringLiteral("Restore of %1 data files completed").arg(files)))
        << out_.toStdString();
    // This session stands for another workstation: it sees the restore once it opens the files
    // again.
    session().closeDatabase();
    session().reopenDatabase();
    EXPECT_EQ(clientName(), QStringLiteral("First Estates"));
}

}  // namespace
