/*
 * Runs the real start-up on a temporary data directory and checks what it leaves in the database
 * files, the version file and the returned result. The fixture's start() collects messages and
 * errors beside that result. A test plays several runs of the program by calling start() again on
 * the same directory; in between it changes rows, drops an index or rewrites the version file,
 * then looks at what the next start repairs, seeds or leaves alone. The exact counts and record
 * numbers follow from the seeds and table definitions, so a change there has to be matched here.
 */
#include "data/Database.h"
#include "data/Schema.h"
#include "data/SqliteDatabase.h"
#include "data/Startup.h"
#include "data/VersionFile.h"
#include "security/PasswordHash.h"
#include "tests/core/CliRun.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// What one start gave. It owns the session through the result, so a temporary one, as in
// start().db().execute(...), lets go of its session at the end of the statement, before the next
// start.
struct Started {
    StartupResult result;
    QStringList messages;
    QStringList errors;
    // Needs a start that succeeded: when the start-up must end, the session is null and this would
    // dereference it.
    Database& db() { return result.session->db(); }
};

class StartupTest : public ::testing::Test {
  protected:
    // Each call is one run of the program on the same directory, so it finds whatever earlier
    // calls in the test left there.
    Started start(const QStringList& arguments = {}) {
        Started s;
        StartupFeedback feedback;
        // The callbacks refer to the local s, so they are good only while runStartup is running
        // and must not be kept beyond it.
        feedback.message = [&s](const QString& m) { s.messages << m; };
        feedback.error = [&s](const QString& m) { s.errors << m; };
        StartupOptions options;
        options.dataDirectory = dir.path();
        options.arguments = arguments;
        options.passwordHasher = hashPassword;
        s.result = runStartup(options, feedback);
        return s;
    }

    // The table name is put into the text as a quoted identifier because SQL cannot take a table
    // name as a bound parameter.
    qint64 count(Database& db, const QString& table) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong();
    }

    // Replaces the whole file, so a shorter content leaves no tail of the former one. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    void writeVersionFile(const QByteArray& bytes) {
        QFile f(version_file::path(dir.path()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // A file that cannot be opened reads as empty, which makes a comparison with the expected
    // field fail without stopping the test.
    QByteArray versionFileBytes() {
        QFile f(version_file::path(dir.path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Made anew for each test, as the fixture is, and removed with it; tests therefore cannot see
    // each other's data.
    QTemporaryDir dir;
};

TEST_F(StartupTest, FreshDirectoryIsCreatedCheckedAndSeeded) {
    Started s = start();
    Database& db = s.db();
    EXPECT_EQ(s.result.created.size(), 31);
    EXPECT_TRUE(s.result.checked);
    EXPECT_FALSE(s.result.mustEnd);

    const std::vector<std::pair<QString, qint64>> counts = {
        {"mdaccess", 191}, {"mnmodcod", 139}, {"proptype", 13}, {"srchfld", 29},
        {"prefer", 1},     {"mnpsmain", 1},   {"account", 16},  {"billitem", 8},
        {"srchcmd", 6},    {"nextnum", 1},    {"client", 0},    {"todolist", 0}};
    for (const auto& [table, expected] : counts) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(count(db, table), expected);
    }

    // The preferences hold record numbers of accounts. The inner selects turn them into codes, so
    // the test does not depend on how the accounts are numbered, and a reference to no account
    // shows as an empty text.
    Query prefer =
        db.query(QStringLiteral("SELECT (SELECT code FROM account WHERE record=p.defintrecno), "
                                "(SELECT code FROM account WHERE record=p.defbankrecno), "
                                "(SELECT code FROM account WHERE record=p.defcnrecno), "
                                "(SELECT code FROM account WHERE record=p.defdnrecno), "
                                "(SELECT code FROM account WHERE record=p.defobrecno), "
                                "p.billprefix, p.billnextno, p.billlpad, "
                                "p.showtodo, p.conameset, p.date1, p.date2 FROM prefer p"));
    ASSERT_TRUE(prefer.next());
    const QStringList defaults = {prefer.text(0), prefer.text(1), prefer.text(2), prefer.text(3),
                                  prefer.text(4)};
    EXPECT_EQ(defaults, (QStringList{"INTE", "BANK", "CNADJ", "DNADJ", "OBCTRL"}));
    EXPECT_EQ(prefer.text(5), "BL");
    EXPECT_EQ(prefer.integer(6), 1);
    EXPECT_EQ(prefer.integer(7), 5);
    EXPECT_TRUE(prefer.boolean(8));
    EXPECT_FALSE(prefer.boolean(9));
    EXPECT_EQ(prefer.date(10), QDate(2012, 1, 1));
    EXPECT_EQ(prefer.date(11), QDate(2012, 12, 31));

    // Counts the items whose account does not carry the item's own code. With 8 items and 8
    // matches the difference is 0; one item pointing at another account would give 8 - 7 = 1.
    EXPECT_EQ(count(db, "billitem") -
                  db.scalar(QStringLiteral("SELECT count(*) FROM billitem b JOIN account a "
                                           "ON a.record=b.acrecno AND a.code=b.code"))
                      .toLongLong(),
              0);
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT lastno FROM nextnum WHERE tablename='cltran'")).toInt(),
        0);

    Query user = db.query(QStringLiteral("SELECT name, password, access, override FROM mnpsmain"));
    ASSERT_TRUE(user.next());
    EXPECT_EQ(user.text(0), "q");
    // The stored text must differ from the password itself, and the match below must still accept
    // it with blanks around it.
    EXPECT_NE(user.text(1), "q");
    EXPECT_TRUE(passwordMatches(QStringLiteral(" q "), user.text(1)));
    EXPECT_EQ(user.integer(2), 0);
    EXPECT_TRUE(user.boolean(3));

    // The start-up ends by recording the program's version; later starts compare against this
    // field to decide on the table check.
    EXPECT_EQ(versionFileBytes(), version_file::programField(QStringLiteral("2017.3.00")));
}

// A data file the program cannot use ends the start-up with a message naming
// the file, for the program and for quillctl alike; nothing crashes.
TEST_F(StartupTest, DataFileThatCannotBeOpenedEndsTheStartUpNamingTheFile) {
    struct Case {
        const char* file;
        bool directory;  // else the file holds text that is no database
        const char* reason;
    };
    // Both files are tried in both unusable forms, because they fail differently: text opens and
    // is rejected when SQLite reads it, while a directory cannot be opened at all. The reasons are
    // parts of SQLite's own messages.
    const Case cases[] = {
        {"quill.db", false, "not a database"},
        {"quillsys.db", false, "not a database"},
        {"quill.db", true, "unable to open"},
        {"quillsys.db", true, "unable to open"},
    };
    for (const Case& c : cases) {
        const QString file = QDir(dir.path()).filePath(QString::fromLatin1(c.file));
        SCOPED_TRACE(file.toStdString() + (c.directory ? " as a directory" : " as text"));
        // The other database is made afresh by each start.
        for (const char* made : {"quill.db", "quillsys.db"})
            QFile::remove(QDir(dir.path()).filePath(QString::fromLatin1(made)));
        if (c.directory) {
            ASSERT_TRUE(QDir().mkdir(file));
        } else {
            // SQLite takes an empty file for a new database, so the file needs real text. Leaving
            // this block closes it, which writes the text out before the start reads it.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("These are the minutes of the owners' meeting.\n").repeated(100));
        }
        Started s = start();
        EXPECT_TRUE(s.result.mustEnd);
        EXPECT_EQ(s.result.session, nullptr);
        EXPECT_TRUE(s.result.openError.contains(file)) << s.result.openError.toStdString();
        EXPECT_TRUE(s.result.openError.contains(QLatin1String(c.reason)))
            << s.result.openError.toStdString();
        // The failure is reported exactly once, in the same words as the result carries.
        EXPECT_EQ(s.errors, QStringList{s.result.openError});

        const CliRun cli = runCapturedIn(dir.path(), {QStringLiteral("info")});
        EXPECT_EQ(cli.code, 1);
        EXPECT_NE(cli.err.find(file.toStdString()), std::string::npos) << cli.err;
        // The QFile::remove calls at the head of the loop do not remove directories, so one left
        // here would still block the next case.
        ASSERT_TRUE(c.directory ? QDir(file).removeRecursively() : QFile::remove(file));
    }
}

// Numbering goes on from the last number declared for a table and not from its row count: proptype
// is seeded with 13 rows, yet its next record is 17, and mdaccess has 191 rows and goes on at 197.
// An empty table without such a number begins at 1.
TEST_F(StartupTest, NewRowsContinueAfterTheDeclaredLastNumbers) {
    Started s = start();
    Database& db = s.db();
    const std::vector<std::pair<QString, qint64>> next = {
        {"INSERT INTO proptype (name) VALUES ('Shophouse')", 17},
        {"INSERT INTO srchfld (\"desc\") VALUES ('Extra')", 50},
        {"INSERT INTO mdaccess (module) VALUES ('7777700')", 197},
        {"INSERT INTO client (code) VALUES ('C1')", 1}};
    for (const auto& [sql, record] : next) {
        SCOPED_TRACE(sql.toStdString());
        db.execute(sql);
        EXPECT_EQ(db.lastInsertId(), record);
    }
}

TEST_F(StartupTest, SecondStartSkipsTheCheckAndKeepsTheModuleList) {
    // Three changes of different fate: the changed access must survive the next start, the last
    // number must be reset, and the new mdaccess row must bring its module into mnmodcod.
    start().db().execute(QStringLiteral(
        "UPDATE mnmodcod SET modaccess=2 WHERE module='1000200'; UPDATE nextnum SET lastno=41; "
        "INSERT INTO mdaccess (modcode, modcodesub, moddesc, module, modtype) "
        "VALUES ('77777', '00', 'Later module', '7777700', 'Z-COMMON')"));
    Started again = start();
    Database& db = again.db();
    EXPECT_FALSE(again.result.checked);
    EXPECT_TRUE(again.result.created.isEmpty());
    EXPECT_FALSE(again.messages.contains(QStringLiteral("Checking Table Integrity ....")));
    // The 139 seeded modules and the one added to mdaccess above.
    EXPECT_EQ(count(db, "mnmodcod"), 140);
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT modaccess FROM mnmodcod WHERE module='1000200'")).toInt(),
        2);
    // The 41 written above is gone, because starting sets the last number back to 0.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT lastno FROM nextnum")).toInt(), 0);
    // A further start must not add the same module twice.
    EXPECT_EQ(count(start().db(), "mnmodcod"), 140);
}

TEST_F(StartupTest, VersionFileDecidesTheCheck) {
    const QByteArray current = version_file::programField(QStringLiteral("2017.3.00"));
    // The version text has nine characters, so index 12 lies behind it in the zero bytes that fill
    // the field. A blank there shows that the filling counts in the comparison too.
    QByteArray blankAt12 = current;
    blankAt12[12] = ' ';
    struct Case {
        const char* name;
        std::optional<QByteArray> file;
        bool checked;
    };
    // The field is 21 bytes long. A file cut to 20 bytes still counts as the same version, and so
    // does one with bytes after the field; a differing byte within it brings on the check.
    const std::vector<Case> cases = {
        {"missing", std::nullopt, true},
        {"same version", current, false},
        {"first twenty bytes only", current.left(20), false},
        {"blank instead of a zero byte", blankAt12, true},
        {"older version", version_file::programField(QStringLiteral("2016.1.00")), true},
        {"same version with a tail", current + QByteArray("TAIL"), false},
    };
    // Makes the tables first, so that in the loop the version file alone decides whether they are
    // checked.
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(version_file::path(dir.path()));
        if (c.file)
            writeVersionFile(*c.file);
        EXPECT_EQ(start().result.checked, c.checked);
        const QByteArray after = versionFileBytes();
        // Whatever the file held, the start leaves a complete field at its beginning.
        EXPECT_EQ(after.left(21), current);
        if (c.file && c.file->size() > 21) {
            // Bytes behind the field belong to the file's content and are kept: the TAIL written
            // at offset 21 is still there afterwards.
            EXPECT_EQ(after.mid(21), c.file->mid(21));
        }
    }
}

TEST_F(StartupTest, ForcedRepairSwitchIsWholeArgumentInAnyCase) {
    // Records the current version, so a check in the starts below can come only from the switch.
    start();
    // Neither a longer word that begins with the switch nor the letters without the slash may
    // force a repair.
    EXPECT_FALSE(start({QStringLiteral("/frx"), QStringLiteral("fr")}).result.checked);
    Started forced = start({QStringLiteral("/FR")});
    EXPECT_TRUE(forced.result.forcedRepair);
    EXPECT_EQ(forced.result.check.repaired.size(), 25);
    EXPECT_TRUE(forced.messages.contains(QStringLiteral("Repairing Table ACCOUNT.DAT ... (1/25)")));
    EXPECT_TRUE(
        forced.messages.contains(QStringLiteral("Repairing Table TODOLIST.DAT ... (25/25)")));
    // The repair rebuilds the tables without losing or doubling rows.
    EXPECT_EQ(count(forced.db(), "mdaccess"), 191);
    EXPECT_EQ(versionFileBytes(), version_file::programField(QStringLiteral("2017.3.00")));
    forced.db().execute(QStringLiteral("INSERT INTO mdaccess (module) VALUES ('7777700')"));
    // The numbering must come through the rebuild as well: 197 follows the declared last number,
    // where counting the 191 rows would give 192.
    EXPECT_EQ(forced.db().lastInsertId(), 197);
}

TEST_F(StartupTest, MissingIndexIsRebuiltAfterAVersionChange) {
    start().db().execute(QStringLiteral(
        "DROP INDEX account_code; INSERT INTO account (code, name) VALUES ('ZZ', 'Kept')"));
    // With the current version on file the next start would skip the check and the dropped index
    // would not be found.
    writeVersionFile(version_file::programField(QStringLiteral("2016.1.00")));
    Started s = start();
    // One missing index causes the repair of its own table and no other.
    EXPECT_EQ(s.result.check.repaired, QStringList{QStringLiteral("account")});
    EXPECT_TRUE(s.db()
                    .scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name='account_code'"))
                    .isValid());
    EXPECT_EQ(s.db().scalar(QStringLiteral("SELECT name FROM account WHERE code='ZZ'")).toString(),
              "Kept");
}

// Seeding empty tables belongs to opening them and not to the check, which is skipped here because
// the version file is current.
TEST_F(StartupTest, EmptiedTablesAreSeededAgainAtOpening) {
    start().db().execute(QStringLiteral(
        "DELETE FROM account; DELETE FROM mnpsmain; UPDATE prefer SET defbankrecno=99"));
    Started s = start();
    Database& db = s.db();
    EXPECT_EQ(count(db, "account"), 16);
    EXPECT_EQ(count(db, "mnpsmain"), 1);
    // The first seeds took records 1 to 16. Numbering goes on after deletion, so the new rows
    // begin at 17 and do not reuse old numbers.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT min(record) FROM account")).toInt(), 17);
    // prefer still has its row, so it is not seeded again and keeps 99, although no account has
    // that number.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT defbankrecno FROM prefer")).toInt(), 99);
}

// A new office's bank account is a bank account, so that its statements show
// its money; an office that set the type itself keeps it.
TEST_F(StartupTest, SeededBankAccountIsOfTypeBankAndAChangedTypeIsKept) {
    const QString bankType = QStringLiteral("SELECT actype FROM account WHERE code='BANK'");
    {
        // The block ends this session before the next start opens the same files.
        Started fresh = start();
        EXPECT_EQ(fresh.db().scalar(bankType).toString(), "BK");
        fresh.db().execute(QStringLiteral("UPDATE account SET actype='OT' WHERE code='BANK'"));
    }
    EXPECT_EQ(start().db().scalar(bankType).toString(), "OT");
}

// Opening the tables seeds the empty ones; a failure there ends the start-up
// with its reason, for quillctl to print after "Unable to open all data files".
TEST_F(StartupTest, AFailureWhileOpeningTheTablesEndsTheStartUpWithItsReason) {
    // The emptied table makes the next opening seed it, and the trigger, which is stored in the
    // database file, then aborts the first insert. It must come after the DELETE only in sense, as
    // it fires on inserts alone.
    start().db().execute(
        QStringLiteral("DELETE FROM account; CREATE TRIGGER disk_full BEFORE INSERT ON account "
                       "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    const Started s = start();
    EXPECT_TRUE(s.result.mustEnd);
    EXPECT_TRUE(s.result.openError.contains(QLatin1String("the disk is full")))
        << s.result.openError.toStdString();

    const CliRun cli = runCapturedIn(dir.path(), {QStringLiteral("info")});
    EXPECT_EQ(cli.code, 1);
    EXPECT_NE(cli.err.find("Unable to open all data files: "), std::string::npos) << cli.err;
    EXPECT_NE(cli.err.find("the disk is full"), std::string::npos) << cli.err;
}

TEST_F(StartupTest, OpeningOneTableNeverTouchesTheModuleListOrNumbering) {
    Started s = start();
    Database& db = s.db();
    // Each change is one that a full start would undo, so what remains afterwards shows what
    // opening a single table does.
    db.execute(
        QStringLiteral("DELETE FROM mnmodcod WHERE module='1000000'; UPDATE nextnum SET lastno=5; "
                       "DELETE FROM srchcmd"));
    TableServices& tables = s.result.session->tables();
    EXPECT_FALSE(tables.openOrCloseTables(QStringLiteral("mnmodcod"), true).has_value());
    EXPECT_FALSE(tables.openOrCloseTables(QStringLiteral("nextnum"), true).has_value());
    EXPECT_FALSE(tables.openOrCloseTables(QStringLiteral("srchcmd"), true).has_value());
    // The 139 seeded modules less the one deleted; the module list is completed by a start and not
    // by opening its table.
    EXPECT_EQ(count(db, "mnmodcod"), 138);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT lastno FROM nextnum")).toInt(), 5);
    // An empty table is still seeded when it is opened by itself.
    EXPECT_EQ(count(db, "srchcmd"), 6);
    EXPECT_TRUE(tables.isOpen(QStringLiteral("srchcmd")));
    // The name all stands for the whole set, so it also closes tables that were opened one by one.
    tables.openOrCloseTables(QStringLiteral("all"), false);
    EXPECT_FALSE(tables.isOpen(QStringLiteral("mnmodcod")));
}

// Widths hold for literals as for bound values, and for inserts as for updates: 16 letters of code
// are cut to 10, and 60 of name to 50.
TEST_F(StartupTest, TextIsCutToItsDeclaredWidth) {
    Started s = start();
    Database& db = s.db();
    db.execute(QStringLiteral("INSERT INTO account (code, name) VALUES ('ABCDEFGHIJKLMNOP', 'N')"));
    const qint64 record = db.lastInsertId();
    db.execute(QStringLiteral("UPDATE account SET name=:n WHERE record=:r"),
               {{":n", QString(60, QLatin1Char('x'))}, {":r", record}});
    Query q = db.query(QStringLiteral("SELECT code, length(name) FROM account WHERE record=:r"),
                       {{":r", record}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "ABCDEFGHIJ");
    EXPECT_EQ(q.integer(1), 50);
}

TEST_F(StartupTest, TablesMadeBeforeTheyWereStrictAreRebuiltKeepingTheirRows) {
    start();
    {
        // billdet as an older program made it: without STRICT, holding a
        // fraction of a cent that the old rounding left behind.
        SqliteDatabase old(dir.filePath("quill.db"), dir.filePath("quillsys.db"));
        const TableDef& billdet = *findTable(QStringLiteral("billdet"));
        QString create = schema_sql::createTable(billdet, billdet.qname());
        // Relies on the statement ending in STRICT, whose seven characters with the blank are cut
        // off. The ASSERT below stops the test if the table came out strict after all.
        create.chop(QStringLiteral(" STRICT").size());
        old.execute(QStringLiteral("DROP TABLE billdet"));
        old.execute(create);
        old.execute(
            QStringLiteral("INSERT INTO billdet (record, amt, \"desc\") "
                           "VALUES (41, 12345*150/100.0, 'Rent')"));
        ASSERT_EQ(old.scalar(QStringLiteral("SELECT \"strict\" FROM pragma_table_list "
                                            "WHERE name='billdet'"))
                      .toInt(),
                  0);
    }
    // The version file is already current, so the rebuild must not wait for a version change.
    Started s = start();
    Database& db = s.db();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_list "
                                       "WHERE \"strict\"=0 AND schema IN ('main', 'sys') "
                                       "AND name NOT LIKE 'sqlite_%'"))
                  .toInt(),
              0);
    // 12345*150/100.0 is 18517.5, and the rebuild rounds the half cent up to 18518. Type, amount
    // and text are joined so that one comparison covers them.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT typeof(amt) || ' ' || amt || ' ' || \"desc\" "
                                       "FROM billdet WHERE record=41"))
                  .toString()
                  .toStdString(),
              "integer 18518 Rent");
    db.execute(QStringLiteral("INSERT INTO billdet (amt) VALUES (1)"));
    // The rebuilt table goes on after its highest kept record, 41.
    EXPECT_EQ(db.lastInsertId(), 42);
    // Dropping the old table dropped its indexes too, so the rebuild has to make them again.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' "
                                         "AND tbl_name='billdet'"))
                    .isValid());
}

}  // namespace
