/*
 * Checks the free helper functions for rounding, money and number text, dates, padding, letter
 * case and file clean-up against known results. Most tests build a table of small case structs and
 * loop over it with a trace that names the row, so a failing row is reported by its input and the
 * remaining rows still run. The table tests share no state. The file tests use a fixture that owns
 * a temporary directory, and one of them also changes the process-wide working directory and has
 * to put it back.
 */
#include "data/DateUtil.h"
#include "data/FileUtil.h"
#include "data/Money.h"
#include "data/NumberText.h"
#include "data/TextUtil.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>
#include <vector>

namespace {

struct RealCase {
    double input;
    double expected;
};

TEST(Utilities, Dec2RoundsToFourDecimalsFirstThenHalvesAwayFromZero) {
    // Rounding happens twice, which the third and fourth rows tell apart: 2.3449 is already at
    // four decimals and goes to 2.34, while 2.34499999 first becomes 2.3450 and then 2.35. The
    // negative rows show that halves move away from zero, not upwards.
    const std::vector<RealCase> cases = {
        {2.345, 2.35}, {-2.345, -2.35}, {2.3449, 2.34},  {2.34499999, 2.35},
        {0.004, 0.0},  {0.005, 0.01},   {-0.005, -0.01}, {100.0, 100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // The comparison is exact, so Dec2 must return the very double that the two-decimal
        // literal stands for, not merely a close one.
        EXPECT_EQ(Dec2(c.input), c.expected);
    }
}

TEST(Utilities, MoneyShowsTwoDecimalsGroupedForDisplayAndPlainForEditing) {
    struct Case {
        std::int64_t cents;
        const char* display;
        const char* edit;
    };
    // The row with -5 cents guards the sign: -5 / 100 is 0 in integer arithmetic, so a minus taken
    // from the whole part would be lost. The last row is the lowest 64-bit value, whose positive
    // counterpart does not fit the type, so formatting cannot simply negate the amount.
    const std::vector<Case> cases = {
        {0, "0.00", "0.00"},
        {5, "0.05", "0.05"},
        {-5, "-0.05", "-0.05"},
        {-100, "-1.00", "-1.00"},
        {100000, "1,000.00", "1000.00"},
        {123456, "1,234.56", "1234.56"},
        {-100000000, "-1,000,000.00", "-1000000.00"},
        {99'999'999'999, "999,999,999.99", "999999999.99"},
        {std::numeric_limits<std::int64_t>::min(), "-92,233,720,368,547,758.08",
         "-92233720368547758.08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(Money::fromCents(c.cents).toDisplay(), QString::fromLatin1(c.display));
        EXPECT_EQ(Money::fromCents(c.cents).toEdit(), QString::fromLatin1(c.edit));
    }
}

struct NumberCase {
    const char* text;
    double expected;
};

TEST(Utilities, TextToNumberReadsTypedAmountsAndTreatsAnythingElseAsZero) {
    const std::vector<NumberCase> cases = {
        {"1,234.50", 1234.5}, {"  -12.25 ", -12.25}, {".5", 0.5},  {"-", 0.0},     {"", 0.0},
        {"   ", 0.0},         {"abc", 0.0},          {"12a", 0.0}, {"1.2.3", 0.0}, {"inf", 0.0},
        {"nan", 0.0},         {"1 000", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textToNumber(QString::fromUtf8(c.text)), c.expected);
    }
}

struct IntegerCase {
    const char* text;
    int expected;
};

TEST(Utilities, TextToIntegerKeepsTheWholePartAndRefusesLetters) {
    // Only the part before the point counts, and what follows it is not checked: "12.9a" gives 12
    // while "12a" gives 0. With "-.5" just the minus sign remains, hence 0. A value too large for
    // int, such as 99999999999, also gives 0 instead of a wrapped number.
    const std::vector<IntegerCase> cases = {
        {"12.99", 12}, {"1,000", 1000}, {"1,000.75", 1000}, {" 42 ", 42}, {"-7", -7},
        {"12a", 0},    {"a.12", 0},     {"12.9a", 12},      {" ", 0},     {"-", 0},
        {"-.5", 0},    {".5", 0},       {"1 2", 0},         {"#3", 0},    {"99999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textToInteger(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(Utilities, SafeRatioIsOneWhenTheDivisorRoundsToZero) {
    struct Case {
        double a;
        double b;
        double expected;
    };
    // The first argument is the divisor: 4.0 and 2.0 give 2 / 4 = 0.5. Rounding to two decimals
    // serves only the zero test. 0.004 rounds to 0.00 and yields 1, but -0.005 does not round to
    // zero and is then used unrounded: 1 / -0.005 = -200, where the rounded -0.01 would give -100.
    const std::vector<Case> cases = {
        {0.004, 5.0, 1.0}, {0.0, 5.0, 1.0}, {4.0, 2.0, 0.5}, {-0.005, 1.0, -200.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_EQ(safeRatio(c.a, c.b), c.expected);
    }
    EXPECT_EQ(removeCommas("1,234,567.8"), "1234567.8");
}

TEST(Utilities, FirstAndEndOfMonth) {
    struct Case {
        QDate date;
        QDate first;
        QDate end;
    };
    // February carries the edge cases: 29 days in 2012, but 28 in 1900, a century year that is not
    // a leap year. A null date must come back as a null date from both functions.
    const std::vector<Case> cases = {
        {QDate(2012, 2, 15), QDate(2012, 2, 1), QDate(2012, 2, 29)},
        {QDate(2011, 12, 31), QDate(2011, 12, 1), QDate(2011, 12, 31)},
        {QDate(2011, 2, 1), QDate(2011, 2, 1), QDate(2011, 2, 28)},
        {QDate(1900, 2, 10), QDate(1900, 2, 1), QDate(1900, 2, 28)},
        {QDate(2012, 4, 30), QDate(2012, 4, 1), QDate(2012, 4, 30)},
        {QDate(), QDate(), QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(firstOfMonth(c.date), c.first);
        EXPECT_EQ(endOfMonth(c.date), c.end);
    }
}

TEST(Utilities, LeapYearsAndDaysInYear) {
    struct Case {
        int year;
        bool leap;
    };
    // Century years are leap years only when 400 divides them, so 2000 and 2400 are, while 1900
    // and 2100 are not.
    const std::vector<Case> cases = {{1900, false}, {2000, true},  {2012, true},
                                     {2011, false}, {2100, false}, {2400, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(isLeapYear(c.year), c.leap);
        EXPECT_EQ(daysInYear(QDate(c.year, 6, 1)), c.leap ? 366 : 365);
    }
}

TEST(Utilities, MonthNamesInEnglishAndMalay) {
    struct Case {
        int month;
        const char* language;
        const char* expected;
    };
    // The language code is matched without regard to case, and "eng" selects English. The other
    // codes tried here, "bm" and the empty one included, give Malay names. Months 0 and 13 give an
    // empty text in either language.
    const std::vector<Case> cases = {
        {1, "eng", "January"},   {3, "ENG", "March"},    {3, "mal", "Mac"}, {8, "", "Ogos"},
        {12, "Eng", "December"}, {12, "bm", "Disember"}, {0, "eng", ""},    {13, "mal", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << " " << c.language);
        EXPECT_EQ(monthName(c.month, QString::fromLatin1(c.language)),
                  QString::fromLatin1(c.expected));
    }
}

struct DateTextCase {
    const char* text;
    bool expected;
};

TEST(Utilities, IsDateTextChecksTheShapeAndYearRangeOnly) {
    // The calendar is not consulted, so 31/02/2012 and even 99/99/2000 pass. What counts is two
    // digits, slash, two digits, slash, four digits, with a year from 1980 to 2999; one trailing
    // space is enough to fail.
    const std::vector<DateTextCase> cases = {
        {"31/02/2012", true},  {"01/01/1980", true},   {"31/12/2999", true},  {"99/99/2000", true},
        {"1/2/2012", false},   {"01/01/1979", false},  {"01/01/3000", false}, {"01-01-2012", false},
        {"0a/01/2012", false}, {"01/01/2012 ", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isDateText(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(Utilities, DisplayAndSqlDateTexts) {
    struct Case {
        QDate date;
        const char* display;
        const char* sql;
    };
    const std::vector<Case> cases = {
        {QDate(2012, 2, 29), "29/02/2012", "2012-02-29"},
        {QDate(1999, 12, 1), "01/12/1999", "1999-12-01"},
        {QDate(), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(displayDate(c.date), QString::fromLatin1(c.display));
        EXPECT_EQ(sqlDate(c.date), QString::fromLatin1(c.sql));
    }
}

TEST(Utilities, ParseDisplayDateReadsWhatAClerkTypes) {
    struct Case {
        const char* text;
        QDate expected;
    };
    // Unlike the shape check, parsing demands a real calendar day, yet it is looser about typing:
    // single digits and spaces around the parts are fine. Two-digit years are completed, 49 to
    // 2049 and 80 to 1980, while 50 gives no date. Years outside 1980 to 2999, three-digit parts
    // and signs also end in a null date.
    const std::vector<Case> cases = {
        {"29/02/2012", QDate(2012, 2, 29)},
        {" 05/11/2013 ", QDate(2013, 11, 5)},
        {"1/2/2013", QDate(2013, 2, 1)},
        {"1 /2 /2013", QDate(2013, 2, 1)},
        {"01/01/13", QDate(2013, 1, 1)},
        {"05/06/49", QDate(2049, 6, 5)},
        {"05/06/80", QDate(1980, 6, 5)},
        {"05/06/50", QDate()},
        {"01/01/1980", QDate(1980, 1, 1)},
        {"31/12/1979", QDate()},
        {"31/12/2999", QDate(2999, 12, 31)},
        {"01/01/3000", QDate()},
        {"31/02/2012", QDate()},
        {"29/02/2011", QDate()},
        {"01/13/2012", QDate()},
        {"001/01/2012", QDate()},
        {"01/01/201", QDate()},
        {"01/01/20a2", QDate()},
        {"+1/01/2012", QDate()},
        {"2012-02-01", QDate()},
        {"01/01/2012/", QDate()},
        {"//", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDisplayDate(QString::fromLatin1(c.text)), c.expected);
    }
    // A text that parses is thus not necessarily one that isDateText accepts, and callers cannot
    // swap the two.
    EXPECT_FALSE(isDateText(QStringLiteral("1/2/2013"))) << "the shape check stays strict";
}

// Holds the finished result instead of the input, so helpers with different parameters can share
// one table. The calls therefore run while the vector is being built, before any trace is set.
struct TextCase {
    QString actual;
    const char* expected;
};

TEST(Utilities, PaddingAndCutting) {
    // The width is a minimum: padding never cuts, so zeroPad(123456, 5) keeps its six digits. For
    // rightText a count beyond the length returns the whole text, and zero or negative counts give
    // an empty one, as they do for repeatText.
    const std::vector<TextCase> cases = {
        {zeroPad(7, 5), "00007"},
        {zeroPad(123456, 5), "123456"},
        {zeroPad(0, 0), "0"},
        {padLeft("ab", 5, QLatin1Char('*')), "***ab"},
        {padLeft("abcdef", 3), "abcdef"},
        {padRight("ab", 4), "ab  "},
        {padRight("abcdef", 3, QLatin1Char('-')), "abcdef"},
        {rightText("BL00012", 5), "00012"},
        {rightText("ab", 5), "ab"},
        {rightText("ab", 0), ""},
        {rightText("ab", -1), ""},
        {repeatText("-=", 3), "-=-=-="},
        {repeatText("x", 0), ""},
        {repeatText("x", -2), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.actual, QString::fromLatin1(c.expected));
    }
}

TEST(Utilities, TitleCaseCapitalisesWordsAndKeepsAbbreviations) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // BCN and gl come out in capitals in the middle of a text, but BCN as the last word becomes
    // Bcn. Only a space starts a new word, so the letters after the apostrophe and the hyphen stay
    // small, and double spaces are kept.
    const std::vector<Case> cases = {
        {"MAIN BCN ROAD", "Main BCN Road"}, {"lot 5 gl floor", "Lot 5 GL Floor"},
        {"ROAD BCN", "Road Bcn"},           {"jalan  ampang", "Jalan  Ampang"},
        {"o'neil-smith", "O'neil-smith"},   {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(titleCase(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected));
    }
}

TEST(Utilities, AllDigitsAndAllLetters) {
    struct Case {
        QString text;
        bool digits;
        bool letters;
    };
    // Only ASCII counts: the Arabic-Indic digits and the accented letter are refused, although
    // QChar::isDigit and QChar::isLetter would accept them. An empty text is neither digits nor
    // letters.
    const std::vector<Case> cases = {
        {"0123", true, false},
        {"AbZ", false, true},
        {"", false, false},
        {"12 ", false, false},
        {"A1", false, false},
        {QString::fromUtf8("\u0661\u0662"), false, false},
        {QString::fromUtf8("Caf\u00e9"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(isAllDigits(c.text), c.digits);
        EXPECT_EQ(isAllLetters(c.text), c.letters);
    }
}

TEST(Utilities, IndexOfTextSearchesUpToTheLastIndex) {
    const QStringList list = {"BL", "RT", "cn", "DN"};
    struct Case {
        const char* text;
        int lastIndex;
        bool ignoreCase;
        int expected;
    };
    // The last index is inclusive: DN sits at 3, so it is missed with 2. An index past the end,
    // such as 10, is held to the list's size, and -1 searches nothing.
    const std::vector<Case> cases = {
        {"RT", 3, false, 1},  {"CN", 3, false, -1},  {"CN", 3, true, 2},  {"DN", 2, false, -1},
        {"DN", 10, false, 3}, {"BL", -1, false, -1}, {"XX", 3, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.lastIndex << " " << c.ignoreCase);
        EXPECT_EQ(indexOfText(QString::fromLatin1(c.text), list, c.lastIndex, c.ignoreCase),
                  c.expected);
    }
}

TEST(Utilities, ChooseWorksForEveryValueType) {
    EXPECT_EQ(choose(true, QStringLiteral("a"), QStringLiteral("b")), "a");
    EXPECT_EQ(choose(false, 1, 2), 2);
    EXPECT_EQ(choose(false, 'x', 'y'), 'y');
    EXPECT_EQ(choose(true, 1.5, 2.5), 1.5);
}

// GoogleTest builds a new fixture for each test, so each gets its own empty directory, which
// QTemporaryDir removes with its contents when the fixture is destroyed.
class FileUtilities : public testing::Test {
  protected:
    // The parent directory must exist, since opening a file creates none. A failed assertion here
    // leaves only this helper, not the calling test.
    void touch(const QString& relative) {
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Also true for a directory, which the check on "sub" relies on.
    bool exists(const QString& relative) const { return QFile::exists(dir.filePath(relative)); }

    QTemporaryDir dir;
};

TEST_F(FileUtilities, DeleteFilesByMaskKeepsOtherFilesAndSubdirectoriesUnlessRecursive) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub/deeper"));
    for (const char* name : {"a.tmp", "b.dat", "ro.tmp", "sub/x.txt", "sub/deeper/y"})
        touch(name);
    // A read-only file must go like any other match; on Windows it cannot be removed until it is
    // made writable.
    QFile::setPermissions(dir.filePath("ro.tmp"), QFile::ReadOwner);

    deleteFilesByMask(dir.path() + "/", "*.tmp", false);
    EXPECT_FALSE(exists("a.tmp"));
    EXPECT_FALSE(exists("ro.tmp"));
    EXPECT_TRUE(exists("b.dat"));
    EXPECT_TRUE(exists("sub/x.txt"));

    // Recursive mode removes subdirectories whole, even though x.txt and y do not match the mask.
    // At the top level the mask still decides, so b.dat stays. This call also passes the path
    // without the trailing slash used above.
    deleteFilesByMask(dir.path(), "*.tmp", true);
    EXPECT_TRUE(exists("b.dat"));
    EXPECT_FALSE(exists("sub"));

    // "*.*" has to match names without a dot as well, in the DOS manner, so noext goes together
    // with b.dat.
    touch("noext");
    deleteFilesByMask(dir.path(), "*.*", false);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(FileUtilities, CanCreateFileLeavesNoTrace) {
    touch("present");
    EXPECT_TRUE(canCreateFile(dir.filePath("present")));
    EXPECT_TRUE(canCreateFile(dir.filePath("new.chk")));
    EXPECT_FALSE(exists("new.chk"));
    EXPECT_FALSE(canCreateFile(dir.filePath("missing/new.chk")));
}

TEST_F(FileUtilities, RestoreDataDirectoryReturnsToTheDataDirectory) {
    // The working directory belongs to the whole process. It is restored at the end so that later
    // tests are unaffected and the temporary directory is no longer in use when the fixture
    // removes it.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
    QDir::setCurrent(dir.filePath("elsewhere"));
    restoreDataDirectory(dir.path());
    // Canonical paths are compared because the temporary directory may be reached through a
    // symbolic link, which would make the plain texts differ.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());
    QDir::setCurrent(before);
}

}  // namespace
