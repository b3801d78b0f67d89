/*
 * Checks the rules of the preference forms and how their values are stored. The first tests call
 * pure functions on dates and number texts; the later ones use a started data directory to look up
 * account codes, load and save the preference row and fix the company name. Saving takes both the
 * loaded and the edited values, so the order is load, edit a copy, save, then load again to
 * compare.
 */
#include "data/PreferencesStore.h"
#include "data/Session.h"
#include "data/StoreLocation.h"
#include "shell/CompanyName.h"
#include "shell/PreferenceRules.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string iso(QDate date) {
    return date.toString(Qt::ISODate).toStdString();
}

const std::string kBlank = "Date cannot be blank";
const std::string kNotValid = "Date is not valid";
const std::string kOrder = "Starting date must be earlier than or equal to the ending date";

// The first field tells whether the entry was left blank, the second is the date it gave.
EnteredDate typed(int y, int m, int d) {
    return {false, QDate(y, m, d)};
}
const EnteredDate kBlankDate{true, QDate()};
// Not blank, yet the date is invalid: text was entered that is no day. It earns a different
// message from a blank.
const EnteredDate kNoRealDate{false, QDate()};

struct DateCase {
    const char* name;
    EnteredDate first;
    EnteredDate second;
    // The field just left; it decides which of the two gets the blame for a wrong order.
    DateSide left;
    std::string firstReason;
    std::string secondReason;
};

TEST(PreferenceRules, DatePairMarksTheRightField) {
    // The same reversed pair appears twice and only the side left moves the message. Blank and
    // invalid entries are marked on their own field whichever was left, and the order is then not
    // judged. Equal days are in order.
    const DateCase cases[] = {
        {"reversed, first left", typed(2013, 1, 1), typed(2012, 12, 31), DateSide::First, kOrder,
         ""},
        {"reversed, second left", typed(2013, 1, 1), typed(2012, 12, 31), DateSide::Second, "",
         kOrder},
        {"same day", typed(2012, 5, 5), typed(2012, 5, 5), DateSide::First, "", ""},
        {"in order", typed(2012, 1, 1), typed(2012, 12, 31), DateSide::Second, "", ""},
        {"first blank", kBlankDate, typed(2012, 12, 31), DateSide::Second, kBlank, ""},
        {"both blank", kBlankDate, kBlankDate, DateSide::First, kBlank, kBlank},
        {"no real date", typed(2012, 1, 1), kNoRealDate, DateSide::Second, "", kNotValid},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DatePairMarks marks = checkDatePair(c.first, c.second, c.left);
        EXPECT_EQ(marks.first.toStdString(), c.firstReason);
        EXPECT_EQ(marks.second.toStdString(), c.secondReason);
    }
}

TEST(PreferenceRules, SpinFieldsFallBackToTheirLowestValue) {
    struct Case {
        const char* text;
        SpinLimits limits;
        int expected;
    };
    // Blank or unreadable text gives the lowest value, and a number outside the limits the nearest
    // one: 13 as a fiscal month becomes 12, -3 as padding becomes 0.
    const Case cases[] = {
        {"", kCurrentYearLimits, 2000},     {"  ", kFiscalMonthLimits, 1},
        {"", kNextNumberLimits, 1},         {"", kLeftPadLimits, 0},
        {"2024", kCurrentYearLimits, 2024}, {"13", kFiscalMonthLimits, 12},
        {"x", kLeftPadLimits, 0},           {"1000000000", kNextNumberLimits, 999999999},
        {"-3", kLeftPadLimits, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spinValue(QString::fromLatin1(c.text), c.limits), c.expected)
            << "text '" << c.text << "'";
    }
}

// One fixture under several names: the aliases below let each group of tests be reported as its
// own suite.
class StartedData : public StartedDataDir {
  protected:
    ProgramState& state() { return session().state(); }
};

using DefaultAccountCodes = StartedData;

TEST_F(DefaultAccountCodes, RefuseBlankUnknownAndControlAccounts) {
    struct Case {
        const char* code;
        std::string name;
        std::string reason;
    };
    const std::string control = "Account code cannot be of control types";
    // Codes are matched with their case, so "bank" is unknown. A control account is refused but
    // still shows its name. OBCTRL is accepted: the refusal covers the clients', debtors' and
    // creditors' accounts, not every name with "Control" in it.
    const Case cases[] = {
        {"", "", "Field cannot be blank"},
        {"   ", "", "Field cannot be blank"},
        {"NOSUCH", "Invalid code", "Code is not valid"},
        {"bank", "Invalid code", "Code is not valid"},
        {"CL", "Clients' Control", control},
        {"DR", "Debtors' Control", control},
        {"CR", "Creditors' Control", control},
        {"OBCTRL", "Opening Balance Control", ""},
        {"BANK", "Bank Account", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const AccountCodeCheck check = checkDefaultAccountCode(db(), QString::fromLatin1(c.code));
        EXPECT_EQ(check.name.toStdString(), c.name);
        EXPECT_EQ(check.reason.toStdString(), c.reason);
    }
}

TEST_F(DefaultAccountCodes, ConvertBetweenCodeAndRecord) {
    const qint64 bank = accountRecordOf(db(), QStringLiteral("BANK"));
    ASSERT_GT(bank, 0);
    EXPECT_EQ(accountCodeOf(db(), bank).toStdString(), "BANK");
    // -1 stands for no account in both directions: an unknown code gives it, and it gives an empty
    // code back.
    EXPECT_EQ(accountRecordOf(db(), QStringLiteral("NOSUCH")), -1);
    EXPECT_EQ(accountCodeOf(db(), -1).toStdString(), "");
}

using PreferenceRow = StartedData;

TEST_F(PreferenceRow, SavedValuesComeBackOnLoad) {
    PreferencesStore store(db());
    // Kept unchanged as the picture of the row before editing, because save() is given it along
    // with the edited copy.
    const Preferences loaded = store.load();
    Preferences p = loaded;
    ASSERT_GT(p.record, 0);
    EXPECT_EQ(iso(p.date1), "2012-01-01");
    EXPECT_EQ(p.numberingOf(NumberedKind::Receipt).prefix.toStdString(), "RT");
    EXPECT_EQ(p.defaultAccount(DefaultAccount::Bank),
              accountRecordOf(db(), QStringLiteral("BANK")));

    p.conumber = QStringLiteral("998877-K");
    p.cowebsite = QStringLiteral("www.quill.test");
    p.date1 = QDate(2024, 1, 1);
    p.date2 = QDate(2024, 12, 31);
    p.fiscal1 = 4;
    p.curryear = 2024;
    p.showtodo = false;
    // In the order prefix, suffix, next number, padding, as the checks below confirm.
    p.numberingOf(NumberedKind::CreditNote) = {QStringLiteral("CR-"), QStringLiteral("/24"), 77, 3};
    p.defaultAccount(DefaultAccount::OpeningBalance) =
        accountRecordOf(db(), QStringLiteral("DEPO"));
    store.save(loaded, p);

    const Preferences back = store.load();
    EXPECT_EQ(back.conumber.toStdString(), "998877-K");
    EXPECT_EQ(back.cowebsite.toStdString(), "www.quill.test");
    EXPECT_EQ(iso(back.date1), "2024-01-01");
    EXPECT_EQ(iso(back.date2), "2024-12-31");
    EXPECT_EQ(back.fiscal1, 4);
    EXPECT_EQ(back.curryear, 2024);
    EXPECT_FALSE(back.showtodo);
    const NumberingParams& cn = back.numberingOf(NumberedKind::CreditNote);
    EXPECT_EQ(cn.prefix.toStdString(), "CR-");
    EXPECT_EQ(cn.suffix.toStdString(), "/24");
    EXPECT_EQ(cn.nextNumber, 77);
    EXPECT_EQ(cn.leftPad, 3);
    // A series that was not edited keeps its prefix, so the numbering sets do not overwrite one
    // another.
    EXPECT_EQ(back.numberingOf(NumberedKind::Bill).prefix.toStdString(), "BL");
    EXPECT_EQ(back.defaultAccount(DefaultAccount::OpeningBalance),
              accountRecordOf(db(), QStringLiteral("DEPO")));
    // Reads the column itself: a mix-up made alike in load and save would pass the checks above.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT cnnextno FROM prefer")).toInt(), 77);
}

TEST(CompanyNameRules, BlankFieldsGetTheirPresetBack) {
    // Each field has its own preset. As they differ, two untouched fields fail the comparison
    // below, and a name must really be typed. Blanks alone count as empty.
    EXPECT_EQ(refillCompanyName(QString(), CompanyNameField::Name).toStdString(), "*Change Me*");
    EXPECT_EQ(refillCompanyName(QStringLiteral("  "), CompanyNameField::Reconfirm).toStdString(),
              "*Change Me 2*");
    EXPECT_EQ(refillCompanyName(QStringLiteral("ACME"), CompanyNameField::Reconfirm).toStdString(),
              "ACME");
    EXPECT_EQ(compareCompanyNames(companyNamePreset(CompanyNameField::Name),
                                  companyNamePreset(CompanyNameField::Reconfirm))
                  .toStdString(),
              "Names are not the same");
    EXPECT_EQ(compareCompanyNames(QStringLiteral("ACME"), QStringLiteral("ACME")).toStdString(),
              "");
}

using CompanyNameStore = StartedData;

TEST_F(CompanyNameStore, IsFixedOnceAndThenStays) {
    EXPECT_FALSE(isCompanyNameSet(db()));
    // The result tells whether the name was taken. On success both the row and the state in memory
    // must hold it.
    EXPECT_TRUE(setCompanyName(db(), state(), QStringLiteral("LINDEN PROPERTY SERVICES")));
    EXPECT_TRUE(isCompanyNameSet(db()));
    EXPECT_EQ(state().companyName.toStdString(), "LINDEN PROPERTY SERVICES");

    // A refused second name must leave the row and the state as they were, or the two would
    // disagree until the next start.
    EXPECT_FALSE(setCompanyName(db(), state(), QStringLiteral("SOMEONE ELSE")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT coname FROM prefer")).toString().toStdString(),
              "LINDEN PROPERTY SERVICES");
    EXPECT_EQ(state().companyName.toStdString(), "LINDEN PROPERTY SERVICES");
}

TEST_F(PreferenceRow, SaveWritesOnlyWhatChangedAndKeepsASecondWritersWork) {
    PreferencesStore store(db());
    const Preferences loaded = store.load();
    Preferences edited = loaded;
    edited.cowebsite = QStringLiteral("www.quill.test");
    {
        // A second connection to the same data changes two columns after this store has loaded
        // them; it is closed again before the save.
        const std::unique_ptr<Database> other =
            store_location::open(session().state().dataDirectory, session().state().server);
        other->execute(QStringLiteral("UPDATE prefer SET billnextno=105, conumber='FROM-OTHER'"));
    }
    // Only cowebsite differs between the two arguments. Writing the whole row would put back the
    // old next bill number and lose the 105.
    store.save(loaded, edited);
    const Preferences back = store.load();
    EXPECT_EQ(back.numberingOf(NumberedKind::Bill).nextNumber, 105);
    EXPECT_EQ(back.conumber.toStdString(), "FROM-OTHER");
    EXPECT_EQ(back.cowebsite.toStdString(), "www.quill.test");
}

TEST_F(PreferenceRow, ARowThatNeverSaidShowsTheToDoList) {
    // NULL must read as yes, so only a stored 0 hides the list; a plain conversion of NULL to a
    // number would hide it too.
    db().execute(QStringLiteral("UPDATE prefer SET showtodo=NULL"));
    EXPECT_TRUE(PreferencesStore(db()).load().showtodo);
    db().execute(QStringLiteral("UPDATE prefer SET showtodo=0"));
    EXPECT_FALSE(PreferencesStore(db()).load().showtodo);
}

}  // namespace
