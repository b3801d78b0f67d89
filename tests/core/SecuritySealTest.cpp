/*
 * Rows of the user and module tables are altered by plain SQL, and the tests check what the login,
 * the module guard and the next start make of it. A changed user is refused, a changed or deleted
 * module row guards at level 0, and a start warns of changed rows. The restart helper runs the
 * start-up again on the same data directory and gathers its warnings, so each test can alter rows
 * first and then look at both the running program and a new start.
 */
#include "data/ModuleCodes.h"
#include "data/SecuritySeal.h"
#include "security/AccessRules.h"
#include "security/LoginAttempt.h"
#include "security/ModuleAccessStore.h"
#include "security/UserStore.h"
#include "tests/QtPrinters.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>

namespace {

// Rows changed with the database's own tools, behind the program's back.
class SecuritySealTest : public StartedDataDir {
  protected:
    // A start of the program with the warnings it showed.
    struct Restarted {
        StartupResult result;
        QStringList warnings;
    };

    // The warning callback writes into the local result by reference, which holds because the
    // feedback is used up before the function returns. The check on mustEnd is an EXPECT, since a
    // fatal assertion cannot be used in a function that returns a value.
    Restarted restart() {
        StartupOptions options;
        options.dataDirectory = dataDir().path();
        options.passwordHasher = hashPassword;
        Restarted r;
        StartupFeedback feedback;
        feedback.warning = [&r](const QString& text) { r.warnings << text; };
        r.result = runStartup(options, feedback);
        EXPECT_FALSE(r.result.mustEnd) << r.result.openError.toStdString();
        return r;
    }

    qint64 moduleRecord(qint64 module) {
        return db()
            .scalar(QStringLiteral("SELECT record FROM mnmodcod WHERE module=:m"),
                    {{":m", moduleText(module)}})
            .toLongLong();
    }
};

TEST_F(SecuritySealTest, AUserRowChangedOutsideTheProgramCannotLogIn) {
    UserStore(db()).add({QStringLiteral("clerk"), QStringLiteral("secret"),
                         QStringLiteral("secret"), QStringLiteral("5"), false});
    // Sets the level alone, from 5 to 0, and leaves the seal column out of the statement.
    db().execute(QStringLiteral("UPDATE mnpsmain SET access=0 WHERE name='clerk'"));

    LoginAttempt clerk(db(), module::kAccessProgram);
    const LoginCheck refused = clerk.checkName(QStringLiteral("clerk"));
    EXPECT_EQ(refused.step, LoginStep::Refused);
    EXPECT_TRUE(refused.message.contains(QLatin1String("user clerk was changed outside")))
        << refused.message.toStdString();
    // The user q, whose row was left alone, still passes, so one changed row does not lock out the
    // others.
    LoginAttempt q(db(), module::kAccessProgram);
    EXPECT_EQ(q.checkName(QStringLiteral("q")).step, LoginStep::Passed);

    const Restarted started = restart();
    ASSERT_EQ(started.warnings.size(), 1) << started.warnings.join('\n').toStdString();
    EXPECT_TRUE(started.warnings.first().contains(QLatin1String("user clerk")));
}

TEST_F(SecuritySealTest, AModuleRowChangedOrDeletedOutsideTheProgramGuardsAtLevelZero) {
    struct Case {
        const char* what;
        const char* sql;
        bool reported;  // by the start-up, as a changed row
    };
    // The second case takes the seal of a row that does have level 9, so a seal that fits the
    // level but belongs to another module must fail too. The deleted row is not reported, as there
    // is no row left to find changed.
    const std::vector<Case> cases = {
        {"level lifted", "UPDATE mnmodcod SET modaccess=9 WHERE module=:m", true},
        {"seal copied from another row",
         "UPDATE mnmodcod SET modaccess=9, seal=(SELECT seal FROM mnmodcod WHERE modaccess=9 "
         "AND module<>:m LIMIT 1) WHERE module=:m",
         true},
        {"row deleted", "DELETE FROM mnmodcod WHERE module=:m", false},
    };
    const qint64 module = module::kPrintClientsList;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the row back to a valid level 3 after the case before. The record is looked up by
        // module on each pass.
        ASSERT_TRUE(ModuleAccessStore(db()).setAccess(moduleRecord(module), 3));
        EXPECT_TRUE(checkModuleAccess(db(), module, 3).allowed);
        db().execute(QString::fromLatin1(c.sql), {{":m", moduleText(module)}});

        // Level 3 passed at access 3 above; now 1 fails and 0 passes, so the guard stands at 0 and
        // not at the 9 written.
        EXPECT_FALSE(checkModuleAccess(db(), module, 1).allowed);
        EXPECT_TRUE(checkModuleAccess(db(), module, 0).allowed);

        const Restarted started = restart();
        const QString report = started.warnings.join('\n');
        EXPECT_EQ(report.count(moduleText(module)), c.reported ? 1 : 0) << report.toStdString();
        // Belongs to the session inside `started`, so it may be used only while that lives.
        Database& again = started.result.session->db();
        EXPECT_EQ(again
                      .scalar(QStringLiteral("SELECT count(*) FROM mnmodcod WHERE module=:m"),
                              {{":m", moduleText(module)}})
                      .toInt(),
                  1);
        EXPECT_FALSE(checkModuleAccess(again, module, 1).allowed)
            << "a recreated row starts at level 0, not 9";
    }
}

// A directory written before rows were sealed is trusted as it stands once,
// when its tables gain the seal; from then on an emptied seal is a change.
TEST_F(SecuritySealTest, AnOlderDirectoryIsSealedOnceAtItsUpgrade) {
    QStringList triggers;
    // The names are read to the end before the first drop, so the schema does not change under the
    // running query.
    Query q =
        db().query(QStringLiteral("SELECT name FROM sys.sqlite_schema WHERE type='trigger' "
                                  "AND tbl_name IN ('mnpsmain', 'mnmodcod')"));
    while (q.next())
        triggers << q.text(0);
    // SQLite will not drop a column that a trigger still names, so the triggers go before the
    // columns.
    for (const QString& trigger : triggers)
        db().execute(QStringLiteral("DROP TRIGGER sys.\"%1\"").arg(trigger));
    db().execute(QStringLiteral(
        "ALTER TABLE mnpsmain DROP COLUMN seal; ALTER TABLE mnmodcod DROP COLUMN seal"));
    {
        // This start must put the seal columns back without a warning; the update below would fail
        // if the column were still gone.
        const Restarted upgraded = restart();
        EXPECT_EQ(upgraded.warnings, QStringList());
        Database& upgradedDb = upgraded.result.session->db();
        LoginAttempt q(upgradedDb, module::kAccessProgram);
        EXPECT_EQ(q.checkName(QStringLiteral("q")).step, LoginStep::Passed);
        upgradedDb.execute(QStringLiteral("UPDATE mnpsmain SET seal=NULL"));
    }
    const Restarted after = restart();
    ASSERT_EQ(after.warnings.size(), 1) << after.warnings.join('\n').toStdString();
    // The space after q keeps a longer name that begins with q from matching.
    EXPECT_TRUE(after.warnings.first().contains(QLatin1String("user q ")));
}

}  // namespace
