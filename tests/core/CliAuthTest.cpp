/*
 * Runs quillctl command lines against a prepared data directory and checks who is let in, what is
 * printed and what is changed. SetUp sets the access levels and adds two users straight in the
 * database; each test then calls run, which goes through the command line's own login, and
 * compares exit code, output and stored password hashes. In these tests code 3 means a refused
 * login or module, 2 a wrongly given command, 1 a command that failed and 0 success.
 */
#include "cli/CliCommands.h"
#include "data/AppConfig.h"
#include "data/SecuritySeal.h"
#include "security/PasswordHash.h"
#include "tests/core/CliRun.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

// A started data directory where "Access program" is restricted to level 5,
// the users list to level 2, and a level-3 clerk and a level-2 boss exist.
class CliAuthTest : public StartedDataDir {
  protected:
    void SetUp() override {
        StartedDataDir::SetUp();
        // A fatal failure in the base SetUp returns just from that function, so it must be asked
        // for here before the database is used.
        if (HasFatalFailure())
            return;
        // A lower number means more rights: the clerk with 3 passes level 5 but not level 2, the
        // boss with 2 passes both.
        setModuleLevel(QStringLiteral("9999900"), 5);
        setModuleLevel(QStringLiteral("9000000"), 2);
        addUser(QStringLiteral("clerk"), QStringLiteral("secret"), 3);
        addUser(QStringLiteral("boss"), QStringLiteral("chief"), 2);
    }

    // One test moves into a temporary directory that is deleted when it ends; the next test must
    // not start there.
    void TearDown() override { QDir::setCurrent(previousDirectory_); }

    // The level is written with plain SQL, which leaves the seals as they were, so they are made
    // again to match the new value.
    void setModuleLevel(const QString& module, int level) {
        db().execute(QStringLiteral("UPDATE mnmodcod SET modaccess=:level WHERE module=:module"),
                     {{":level", level}, {":module", module}});
        security_seal::sealAllModules(db());
    }

    void addUser(const QString& name, const QString& password, int access) {
        db().execute(QStringLiteral("INSERT INTO mnpsmain (name, password, access) "
                                    "VALUES (:name, :password, :access)"),
                     {{":name", name}, {":password", hashPassword(password)}, {":access", access}});
        // The seal needs the new row's number, which has to be read before another insert replaces
        // it.
        security_seal::sealUser(db(), db().lastInsertId());
    }

    // Holds one password per line, in the order the command asks for them. Each call overwrites
    // the same file, so a test writes it just before the run that reads it. The file is closed,
    // and so written out, when the function returns.
    QString passwordFile(const QString& lines) {
        const QString path = dataDir().filePath(QStringLiteral("password.txt"));
        QFile file(path);
        // An ASSERT would not compile here, because it returns without a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.toUtf8());
        return path;
    }

    CliRun run(QStringList arguments) {
        return runCapturedIn(dataDir().path(), std::move(arguments));
    }

    QString storedHash(const QString& name) {
        return db()
            .scalar(QStringLiteral("SELECT password FROM mnpsmain WHERE name=:name"),
                    {{":name", name}})
            .toString();
    }

  private:
    // Set when the fixture is constructed, before SetUp or a test can change the directory.
    QString previousDirectory_ = QDir::currentPath();
};

// The login ignores case in the name and a trailing space in the password, so CLERK with "secret "
// gets in, but case in the password counts and "Secret" is refused. A password file allows one
// attempt, hence the 0 tries left. The clerk's login is good for the users command too, yet the
// module's level 2 refuses it. A missing --user for passwd is a usage error, code 2, not a refused
// login.
TEST_F(CliAuthTest, CommandsLogInAsTheProgramDoes) {
    struct Case {
        const char* what;
        QStringList arguments;
        QString passwords;  // the password file, none when empty
        int code;
        std::string error;  // a part of the error stream
    };
    const std::vector<Case> cases = {
        {"no user",
         {QStringLiteral("info")},
         QString(),
         3,
         "quillctl: Access Program needs a login: give --user NAME"},
        {"right password",
         {QStringLiteral("--user"), QStringLiteral("CLERK"), QStringLiteral("info")},
         QStringLiteral("secret \n"),
         0,
         ""},
        {"wrong password",
         {QStringLiteral("--user"), QStringLiteral("clerk"), QStringLiteral("info")},
         QStringLiteral("Secret\n"),
         3,
         "quillctl: Password is not correct. You have 0 tries left."},
        {"unknown name",
         {QStringLiteral("--user"), QStringLiteral("nobody"), QStringLiteral("check")},
         QStringLiteral("secret\n"),
         3,
         "quillctl: Name is not valid. You have 0 tries left."},
        {"level too low",
         {QStringLiteral("--user"), QStringLiteral("clerk"), QStringLiteral("users")},
         QStringLiteral("secret\n"),
         3,
         "quillctl: Access to this module not allowed"},
        {"empty file",
         {QStringLiteral("--user"), QStringLiteral("clerk"), QStringLiteral("info")},
         QStringLiteral("\n"),
         3,
         "quillctl: Field cannot be blank"},
        {"passwd alone", {QStringLiteral("passwd")}, QString(), 2, "passwd needs --user NAME"},
    };
    for (const Case& c : cases) {
        QStringList arguments = c.arguments;
        // An empty string means that no file is passed at all; the case of a file with a blank
        // password uses a lone line end instead.
        if (!c.passwords.isEmpty()) {
            arguments << QStringLiteral("--password-file") << passwordFile(c.passwords);
        }
        const CliRun result = run(arguments);
        EXPECT_EQ(result.code, c.code) << c.what << ": " << result.err;
        // An empty text is found in any output, so the accepted case is judged by its exit code.
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.what << ": " << result.err;
    }
}

TEST_F(CliAuthTest, InitRecordsTheModeOnlyForAnAdmittedUser) {
    const QStringList init = {QStringLiteral("--mode"), QStringLiteral("realestate"),
                              QStringLiteral("init")};
    EXPECT_EQ(run(init).code, 3);
    // The refused run must leave no mode behind; the same command with a login then sets it.
    EXPECT_FALSE(readRealEstateMode(dataDir().path()));
    // The password file has no line end here, and its last line must count all the same.
    const CliRun admitted =
        run(QStringList{QStringLiteral("--user"), QStringLiteral("clerk"),
                        QStringLiteral("--password-file"), passwordFile(QStringLiteral("secret"))} +
            init);
    EXPECT_EQ(admitted.code, 0) << admitted.err;
    EXPECT_NE(admitted.out.find("mode: Real Estate"), std::string::npos) << admitted.out;
    EXPECT_TRUE(readRealEstateMode(dataDir().path()));
}

TEST_F(CliAuthTest, UsersListsNamesAndLevelsForAPrivilegedUser) {
    const CliRun result =
        run({QStringLiteral("--user"), QStringLiteral("boss"), QStringLiteral("--password-file"),
             passwordFile(QStringLiteral("chief")), QStringLiteral("users")});
    EXPECT_EQ(result.code, 0) << result.err;
    // Name and level are separated by a tab, one user per line, in the order they were added. The
    // first user comes with the prepared directory; SetUp adds the other two.
    EXPECT_EQ(result.out, "q\t0\nclerk\t3\nboss\t2\n");
}

// The password file holds the current password, the new one and the new one again. Each refused
// attempt is followed by a look at the code or the stored hash, so that the last attempt starts
// from the old password.
TEST_F(CliAuthTest, PasswdChangesOnlyTheCallersPassword) {
    const QString bossHash = storedHash(QStringLiteral("boss"));
    // The users' maintenance module (level 2 here) guards the command as it guards the dialog.
    const CliRun belowLevel =
        run({QStringLiteral("--user"), QStringLiteral("clerk"), QStringLiteral("--password-file"),
             passwordFile(QStringLiteral("secret\nnewpass\nnewpass\n")), QStringLiteral("passwd")});
    EXPECT_EQ(belowLevel.code, 3) << belowLevel.err;
    EXPECT_NE(belowLevel.err.find("Access to this module not allowed"), std::string::npos)
        << belowLevel.err;
    EXPECT_TRUE(passwordMatches(QStringLiteral("secret"), storedHash(QStringLiteral("clerk"))));
    // The clerk's own level is enough: equal numbers are admitted.
    setModuleLevel(QStringLiteral("9000000"), 3);

    const CliRun mismatch =
        run({QStringLiteral("--user"), QStringLiteral("clerk"), QStringLiteral("--password-file"),
             passwordFile(QStringLiteral("secret\nnewpass\nnewpast\n")), QStringLiteral("passwd")});
    // The login succeeded and the command itself failed, so the code is 1 and not 3.
    EXPECT_EQ(mismatch.code, 1);
    EXPECT_NE(mismatch.err.find("Retyped password does not match with new password"),
              std::string::npos)
        << mismatch.err;
    EXPECT_TRUE(passwordMatches(QStringLiteral("secret"), storedHash(QStringLiteral("clerk"))));

    // Both entries agree, so it is the length of eleven characters that is refused.
    const CliRun tooLong =
        run({QStringLiteral("--user"), QStringLiteral("clerk"), QStringLiteral("--password-file"),
             passwordFile(QStringLiteral("secret\n12345678901\n12345678901\n")),
             QStringLiteral("passwd")});
    EXPECT_EQ(tooLong.code, 1) << tooLong.err;

    // Blanks around a new password are dropped before the two entries are compared, while the one
    // inside stays: " new pass " and "new pass" are the same. The message repeats the name as
    // typed, though the user is stored as clerk.
    const CliRun changed = run(
        {QStringLiteral("--user"), QStringLiteral("Clerk"), QStringLiteral("--password-file"),
         passwordFile(QStringLiteral("secret\n new pass \nnew pass\n")), QStringLiteral("passwd")});
    EXPECT_EQ(changed.code, 0) << changed.err;
    EXPECT_EQ(changed.out, "password changed for Clerk\n");
    EXPECT_TRUE(passwordMatches(QStringLiteral("new pass"), storedHash(QStringLiteral("clerk"))));
    EXPECT_EQ(storedHash(QStringLiteral("boss")), bossHash);

    // The old password must stop working at once.
    const CliRun oldPassword =
        run({QStringLiteral("--user"), QStringLiteral("clerk"), QStringLiteral("--password-file"),
             passwordFile(QStringLiteral("secret\n")), QStringLiteral("info")});
    EXPECT_EQ(oldPassword.code, 3);
}

// Files on the command line are relative to where it was typed, and only
// init may create a data directory.
TEST_F(CliAuthTest, PathsAreTheCallersAndOnlyInitCreatesADirectory) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QFile file(elsewhere.filePath(QStringLiteral("pw.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("secret\n");
    // Closing writes the buffered text to disk; quillctl reads the file while this object still
    // exists.
    file.close();
    QDir::setCurrent(elsewhere.path());
    // quillctl moves into the data directory, where there is no pw.txt, so the name has to be
    // resolved against the caller's directory first.
    const CliRun relative =
        run({QStringLiteral("--user"), QStringLiteral("clerk"), QStringLiteral("--password-file"),
             QStringLiteral("pw.txt"), QStringLiteral("info")});
    EXPECT_EQ(relative.code, 0) << relative.err;

    const QString typo = elsewhere.filePath(QStringLiteral("no-such-office"));
    for (const char* command : {"info", "check", "users"}) {
        testing::internal::CaptureStderr();
        // No user is given and the code is still 1, not 3: the missing database is reported before
        // a login is asked for.
        const int code = runCli({QStringLiteral("--data"), typo, QString::fromLatin1(command)});
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1) << command;
        EXPECT_NE(err.find("no quill.db"), std::string::npos) << err;
        // A mistyped path must not leave a new, empty directory behind.
        EXPECT_FALSE(QFileInfo::exists(typo)) << command;
    }
}

}  // namespace
