/*
 * Checks the rules for user entries through UserStore on a real database, together with the
 * password, level and retry helpers around it. The fixture starts with the default user q and adds
 * admin, whose record the tests use for changes and password checks. Entries carry the text as
 * typed, so trimming, case and level parsing are tested along the way; the raw row is read by SQL
 * where the stored form matters.
 */
#include "security/PasswordAttempts.h"
#include "security/PasswordHash.h"
#include "security/UserRules.h"
#include "security/UserStore.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>

// A started data directory (holding the default user "q") plus "admin".
class UserStoreTest : public StartedDataDir {
  protected:
    void SetUp() override {
        StartedDataDir::SetUp();
        if (HasFatalFailure())
            return;
        store_ = std::make_unique<UserStore>(db());
        admin_ = store_->add(entry("admin", "Pass1"));
    }

    // Gives the same password twice, so the verify check passes unless a test alters verify
    // afterwards.
    static UserEntry entry(const QString& name, const QString& password,
                           const QString& access = QStringLiteral("5")) {
        return UserEntry{name, password, password, access, false};
    }

    // A column name cannot be a bound parameter, so it is put into the SQL text; pass fixed names
    // from the tests.
    QVariant column(const QString& column, qint64 record) {
        return db().scalar(QStringLiteral("SELECT %1 FROM mnpsmain WHERE record=:r").arg(column),
                           {{":r", record}});
    }

    std::unique_ptr<UserStore> store_;
    qint64 admin_ = 0;
};

TEST_F(UserStoreTest, NamesAreUniqueWithoutRegardToCase) {
    struct Case {
        const char* name;
        bool changingAdmin;
        const char* expected;
    };
    // When changing, a user's own row is left out of the comparison, so Admin is free for admin
    // while Q still clashes with q. Spaces around the name are ignored.
    const Case cases[] = {
        {"", false, "Field cannot be blank"},
        {"   ", true, "Field cannot be blank"},
        {"ADMIN", false, "User name already entered"},
        {" Admin ", false, "User name already entered"},
        {"Admin", true, ""},
        {"Q", true, "User name already entered"},
        {"clerk", false, ""},
    };
    for (const Case& c : cases) {
        const std::optional<qint64> changing =
            c.changingAdmin ? std::optional<qint64>(admin_) : std::nullopt;
        EXPECT_EQ(store_->nameProblem(QString::fromLatin1(c.name), changing),
                  QString::fromLatin1(c.expected))
            << c.name << (c.changingAdmin ? " (changing admin)" : " (adding)");
    }
}

TEST_F(UserStoreTest, PasswordAndLevelRules) {
    EXPECT_EQ(blankProblem(QStringLiteral("  ")), QStringLiteral("Field cannot be blank"));
    // Spaces around the retyped password are ignored, but case is not.
    EXPECT_EQ(verifyProblem(QStringLiteral("Secret"), QStringLiteral(" Secret ")), QString());
    EXPECT_EQ(verifyProblem(QStringLiteral("Secret"), QStringLiteral("secret")),
              QStringLiteral("Retyped password does not match with new password"));

    // Blank means 9. Text outside 0 to 9, or not a whole number, gives no value instead of being
    // brought into range.
    const std::pair<const char*, std::optional<int>> levels[] = {{"", 9},
                                                                 {" ", 9},
                                                                 {"0", 0},
                                                                 {"9", 9},
                                                                 {"10", std::nullopt},
                                                                 {"-1", std::nullopt},
                                                                 {"x", std::nullopt},
                                                                 {"2.5", std::nullopt}};
    for (const auto& [text, level] : levels) {
        EXPECT_EQ(accessLevelFromText(QString::fromLatin1(text)), level) << '"' << text << '"';
    }
}

TEST_F(UserStoreTest, AddStoresAHashBlankLevelAsNineAndMatchesTrimmedPasswords) {
    const qint64 clerk = store_->add(UserEntry{QStringLiteral(" clerk"), QStringLiteral("Secret "),
                                               QStringLiteral("Secret "), QString(), true});

    EXPECT_EQ(column("name", clerk).toString(), QStringLiteral("clerk"));
    EXPECT_EQ(column("access", clerk).toInt(), 9);
    EXPECT_EQ(column("override", clerk).toInt(), 1);
    const QString stored = column("password", clerk).toString();
    // Trimmed first, so that padding alone could not make a plainly stored password look
    // different.
    EXPECT_NE(stored.trimmed(), QStringLiteral("Secret"));
    EXPECT_TRUE(passwordMatches(QStringLiteral("Secret"), stored));

    EXPECT_TRUE(store_->passwordMatches(clerk, QStringLiteral("Secret")));
    EXPECT_TRUE(store_->passwordMatches(clerk, QStringLiteral("  Secret")));
    EXPECT_FALSE(store_->passwordMatches(clerk, QStringLiteral("secret")));
    // The same password fails for admin, so the check depends on the user it is given.
    EXPECT_FALSE(store_->passwordMatches(admin_, QStringLiteral("Secret")));
}

TEST_F(UserStoreTest, ChangeRenamesInPlaceAndRefusesABadEntry) {
    // The new name differs from the old one in case alone, which is no clash with the user's own
    // row. The record stays the same.
    store_->change(*store_->user(admin_), entry("ADMIN", "Other", "2"));
    const std::vector<UserRow> users = store_->users();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].name, QStringLiteral("q"));
    EXPECT_EQ(users[1].record, admin_);
    EXPECT_EQ(users[1].name, QStringLiteral("ADMIN"));
    EXPECT_EQ(users[1].access, 2);
    EXPECT_TRUE(store_->passwordMatches(admin_, QStringLiteral("Other")));

    UserEntry mismatch = entry("clerk", "One");
    mismatch.verify = QStringLiteral("Two");
    // Three reasons to refuse: a retyped password that differs, a name already taken and a level
    // out of range. The count afterwards shows that no refused entry was added.
    EXPECT_THROW(store_->add(mismatch), std::invalid_argument);
    EXPECT_THROW(store_->change(*store_->user(admin_), entry("q", "Other")), std::invalid_argument);
    EXPECT_THROW(store_->add(entry("clerk", "One", "12")), std::invalid_argument);
    EXPECT_EQ(store_->users().size(), 2u);

    store_->remove(admin_);
    EXPECT_FALSE(store_->user(admin_).has_value());
}

TEST_F(UserStoreTest, NamesFoldCaseBeyondTheLatinAlphabet) {
    store_->add(entry(QStringLiteral("ÄDMIN"), "Pass2"));
    // ΣΟΦΙΑ is free in this loop because it is added afterwards; then its lower-case form must
    // clash. Plain admin clashes with the fixture's own user.
    const struct {
        QString typed;
        const char* expected;
    } cases[] = {
        {QStringLiteral("ädmin"), "User name already entered"},
        {QStringLiteral(" Ädmin "), "User name already entered"},
        {QStringLiteral("ΣΟΦΙΑ"), ""},
        {QStringLiteral("admin"), "User name already entered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(store_->nameProblem(c.typed, std::nullopt).toStdString(), c.expected);
    }
    store_->add(entry(QStringLiteral("ΣΟΦΙΑ"), "Pass3"));
    EXPECT_EQ(store_->nameProblem(QStringLiteral("σοφια"), std::nullopt).toStdString(),
              "User name already entered");
}

TEST_F(UserStoreTest, ChangeWritesOnlyWhatTheOperatorChanged) {
    // The row as the operator saw it. The SQL below plays another workstation that changes the row
    // in the meantime.
    const UserRow shown = *store_->user(admin_);
    db().execute(QStringLiteral("UPDATE mnpsmain SET access=1, override=1 WHERE record=:r"),
                 {{":r", admin_}});
    // The level is passed back as shown, 5, and override as false, so neither counts as changed.
    // The entry is judged against shown rather than the current row; writing every field would put
    // 5 back over the 1.
    UserEntry renamed = entry("boss", "Other", QString::number(shown.access));
    store_->change(shown, renamed);
    const UserRow back = *store_->user(admin_);
    EXPECT_EQ(back.name.toStdString(), "boss");
    EXPECT_EQ(back.access, 1) << "another workstation's level stays";
    EXPECT_TRUE(back.override);
    EXPECT_TRUE(store_->passwordMatches(admin_, QStringLiteral("Other")));
}

TEST_F(UserStoreTest, ThreeWrongExistingPasswordsUseUpTheTries) {
    struct Case {
        const char* typed;
        const char* message;
        bool exhausted;
    };
    // The first sequence misses by case, by a missing digit and by a wrong word, and uses up the
    // three tries. In the second a match, with its spaces ignored, restores the count, so the next
    // miss again leaves 2.
    const std::vector<std::vector<Case>> sequences = {
        {{"pass1", "Password is not correct. You have 2 tries left.", false},
         {"Pass", "Password is not correct. You have 1 try left.", false},
         {"x", "Password is not correct. You have 0 tries left.", true}},
        {{"wrong", "Password is not correct. You have 2 tries left.", false},
         {" Pass1 ", "", false},
         {"wrong", "Password is not correct. You have 2 tries left.", false}},
    };
    for (const auto& sequence : sequences) {
        // A new object for each sequence, as the count of tries is kept in it.
        PasswordAttempts attempts;
        for (const Case& c : sequence) {
            const bool matched = store_->passwordMatches(admin_, QString::fromLatin1(c.typed));
            EXPECT_EQ(attempts.attempt(matched), QString::fromLatin1(c.message)) << c.typed;
            EXPECT_EQ(attempts.exhausted(), c.exhausted) << c.typed;
        }
    }
}
