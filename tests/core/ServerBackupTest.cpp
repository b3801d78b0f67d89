/*
 * An office kept on a database server is backed up to a zip archive and restored into another,
 * empty database with its own data directory. The tests compare the two databases row for row, and
 * then go through the ways a restore is turned down: over an existing office, from an archive of
 * the other engine, after a refused login, or when pg_restore fails. After a refusal they check
 * that the target was left as it was, since a half-filled database could not take the next
 * restore.
 */
#include "data/DbError.h"
#include "data/PgDatabase.h"
#include "data/Refusal.h"
#include "data/ServerDump.h"
#include "data/StoreLocation.h"
#include "shell/Backup.h"
#include "shell/Migration.h"
#include "tests/QtPrinters.h"
#include "tests/SeededServer.h"
#include "tests/core/CliRun.h"
#include "tests/core/FileBytes.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>
#include <QDir>
#include <QFile>

// A named namespace: the test files are compiled in batches, where another
// file's helpers of the same names would clash.
namespace server_backup_test {

// What an office's restore may have left in a database, none of it in an empty one.
qint64 objectsIn(const QString& url) {
    // Adds the entries of pg_class in the public schema, which take in indexes and sequences as
    // well as tables, to the number of the two extra schemas present. It connects anew on each
    // call, so it sees what was committed and not what a failed restore rolled back.
    PgDatabase db(url);
    return db
        .scalar(QStringLiteral(
            "SELECT (SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = 'public') + (SELECT count(*) FROM pg_namespace "
            "WHERE nspname IN ('sys', 'search'))"))
        .toLongLong();
}

// The office on a server of its own, with a client and a template, and what
// a restore elsewhere needs: an empty database and a data directory.
class ServerBackupTest : public StartedDataDir {
  protected:
    void SetUp() override {
        StartedDataDir::SetUp();
        // A fatal assertion in the base SetUp only returns from that call, so without this check
        // the lines below would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(elsewhere_.isValid());
        ASSERT_TRUE(target_.isValid());
        // The template lies in the data directory and the client in the database, so a backup has
        // to fetch from both places.
        writeFile(path(QStringLiteral("repClist.rtm")), "template as backed up");
        db().execute(QStringLiteral("INSERT INTO client (code, name) VALUES (:code, :name)"),
                     {{":code", QStringLiteral("C1")}, {":name", QStringLiteral("First Estates")}});
    }

    QString dir() const { return dataDir().path(); }
    QString path(const QString& name) const { return QDir(dir()).filePath(name); }
    QString archive() const { return elsewhere_.filePath(QStringLiteral("BACK.ZIP")); }
    QString targetPath(const QString& name) const { return QDir(target_.path()).filePath(name); }

    // The process id keeps test processes that share a server apart, and the counter keeps calls
    // within one process apart: process 4711 gets r_4711_1, then r_4711_2. The name is entered in
    // the shared list only after the database was created.
    static QString emptyDatabase() {
        static int made = 0;
        const QString name = QStringLiteral("r_%1_%2").arg(::getpid()).arg(++made);
        PgDatabase admin(seeded_server::adminUrl());
        admin.execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
        seeded_server::detail::made().names.push_back(name);
        return seeded_server::urlOf(name);
    }

    // Extra options go before the command word, as in --server URL --user NOBODY restore BACK.ZIP
    // --yes.
    CliRun restoreInto(const QString& dataDirectory, const QString& url,
                       const QStringList& options = {}) {
        return runCapturedIn(dataDirectory, QStringList{QStringLiteral("--server"), url} + options +
                                                QStringList{QStringLiteral("restore"), archive(),
                                                            QStringLiteral("--yes")});
    }

    QString clientName() {
        return db().scalar(QStringLiteral("SELECT name FROM client WHERE code='C1'")).toString();
    }

    // Holds the archive outside the data directory, so that a backup is not written into the
    // directory it reads.
    QTemporaryDir elsewhere_;
    QTemporaryDir target_;
};

TEST_F(ServerBackupTest, ABackupRestoresIntoAnEmptyDatabaseRowForRowAndNeverOverAnOffice) {
    backup::writeBackup(db(), dir(), archive());
    // The database must be in the archive as a dump, beside the template and the manifest, and not
    // as a database file.
    const QStringList entries = entryNames(archive());
    EXPECT_TRUE(entries.contains(QStringLiteral("quill.pgdump")))
        << entries.join(' ').toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("repClist.rtm")));
    EXPECT_TRUE(entries.contains(backup::manifestName()));
    EXPECT_FALSE(entries.contains(QStringLiteral("quill.db")));

    const QString url = emptyDatabase();
    const CliRun run = restoreInto(target_.path(), url);
    ASSERT_EQ(run.code, 0) << run.err;
    {
        // The block closes this connection before the next start opens the same database.
        PgDatabase restored(url);
        EXPECT_EQ(migration::differences(db(), restored), QStringList());
    }
    EXPECT_EQ(readAll(targetPath(QStringLiteral("repClist.rtm"))), "template as backed up");
    // The archive's settings named the office backed up; the directory names the restored one.
    EXPECT_EQ(store_location::serverOf(target_.path()), url);
    // A second start finds the restored office as it is, with nothing to create.
    const CliRun again = runCapturedIn(target_.path(), {QStringLiteral("init")});
    // No server is given to init here, so it has to find the database through the settings the
    // restore left in the target directory.
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("created: 0 tables"), std::string::npos) << again.out;

    // Over an office, from the command line and from the program's own session alike.
    db().execute(QStringLiteral("UPDATE client SET name='Changed' WHERE code='C1'"));
    // Client and template now both differ from the archive. A restore that wrote either one before
    // refusing would bring back "First Estates" or "template as backed up".
    writeFile(path(QStringLiteral("repClist.rtm")), "changed since");
    const CliRun over =
        runCapturedIn(dir(), {QStringLiteral("restore"), archive(), QStringLiteral("--yes")});
    EXPECT_EQ(over.code, 1);
    EXPECT_NE(over.err.find("holds an office already"), std::string::npos) << over.err;
    EXPECT_NE(over.err.find("createdb"), std::string::npos) << over.err;
    // The same refusal reaches a caller inside the program as an exception, where the command line
    // gave exit code 1 and a text.
    try {
        backup::restoreBackup(session(), archive());
        ADD_FAILURE() << "restored over the office on the server";
    } catch (const Refusal& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("createdb"))) << e.message().toStdString();
    }
    EXPECT_EQ(clientName(), QStringLiteral("Changed"));
    EXPECT_EQ(readAll(path(QStringLiteral("repClist.rtm"))), "changed since");
}

TEST_F(ServerBackupTest, AnArchiveOfTheOtherEngineIsRefusedNamingWhatItHolds) {
    // An archive of the files: the two databases, refused before their bytes matter.
    {
        int code = 0;
        zip_t* z = zip_open(QFile::encodeName(archive()).constData(), ZIP_CREATE, &code);
        ASSERT_NE(z, nullptr);
        for (const char* name : {"quill.db", "quillsys.db"}) {
            // The 6 is the length of "SQLite". With 0 as the last argument libzip does not free
            // the buffer, which must stay valid until zip_close writes it; a string literal does.
            zip_source_t* data = zip_source_buffer(z, "SQLite", 6, 0);
            ASSERT_GE(zip_file_add(z, name, data, 0), 0);
        }
        ASSERT_EQ(zip_close(z), 0);
    }
    const QString url = emptyDatabase();
    const CliRun run = restoreInto(target_.path(), url);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("quill.db"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("quillctl migrate"), std::string::npos) << run.err;
    // Neither side of the target was touched: no objects in the database and no settings file in
    // the directory.
    EXPECT_EQ(objectsIn(url), 0);
    EXPECT_FALSE(QFileInfo::exists(targetPath(QStringLiteral("quill.ini"))));

    // And the server's backup where the files are kept.
    QFile::remove(archive());
    backup::writeBackup(db(), dir(), archive());
    // One archive is asked about for both engines: the embedded one gets a text naming the dump
    // and where it belongs, the server an empty string, which means no problem.
    const QString problem = backup::archiveProblem(archive(), Database::Engine::Embedded);
    EXPECT_TRUE(problem.contains(QStringLiteral("quill.pgdump")) &&
                problem.contains(QStringLiteral("database server")))
        << problem.toStdString();
    EXPECT_EQ(backup::archiveProblem(archive(), Database::Engine::Server), QString());
}

TEST_F(ServerBackupTest, ARefusedLoginLeavesTheDatabaseEmptyForTheNextRestore) {
    backup::writeBackup(db(), dir(), archive());
    writeFile(targetPath(QStringLiteral("repClist.rtm")), "the target's own");
    const QString url = emptyDatabase();
    // The archive is good and the database empty, so the unknown user is what stops this restore.
    const CliRun refused =
        restoreInto(target_.path(), url, {QStringLiteral("--user"), QStringLiteral("NOBODY")});
    EXPECT_NE(refused.code, 0);
    EXPECT_NE(refused.err.find("login was refused"), std::string::npos) << refused.err;
    EXPECT_EQ(objectsIn(url), 0);
    EXPECT_EQ(readAll(targetPath(QStringLiteral("repClist.rtm"))), "the target's own");

    // Uses the same database and directory again. This can succeed only if the refused try left
    // nothing behind that counts as an office.
    const CliRun admitted = restoreInto(target_.path(), url);
    ASSERT_EQ(admitted.code, 0) << admitted.err;
    PgDatabase restored(url);
    EXPECT_EQ(migration::differences(db(), restored), QStringList());
}

TEST_F(ServerBackupTest, AToolThatFailsSaysWhyAndLeavesTheDatabaseEmpty) {
    const QString junk = elsewhere_.filePath(QStringLiteral("quill.pgdump"));
    writeFile(junk, "no dump at all");
    const QString url = emptyDatabase();
    try {
        // Called directly with a plain file, without the archive checks that come first in a full
        // restore, so that pg_restore itself has to reject the input.
        server_dump::restore(url, junk);
        ADD_FAILURE() << "pg_restore took a file that is no dump";
    } catch (const DbError& e) {
        // The error must name the tool and also pass on its own words, of which "valid archive" is
        // a part.
        EXPECT_TRUE(e.message().contains(QStringLiteral("pg_restore failed")) &&
                    e.message().contains(QStringLiteral("valid archive")))
            << e.message().toStdString();
    }
    EXPECT_EQ(objectsIn(url), 0);
}

}  // namespace server_backup_test
