/*
 * Covers the reminder control grid from typed cell to stored row. The cell checks are tested
 * alone: each takes the typed text and returns the value to keep, a message and, for the letter
 * type, whether the first-sent date is to be cleared. The database test then reads the rows, saves
 * an edited one and runs the bulk resets, reading ardata after each step. Its steps build on one
 * another, because each reset starts from what the previous step stored.
 */
#include "ProcessFixture.h"

#include "processes/ReminderControl.h"

namespace {

TEST(ReminderCells, LetterTypeIsBlankOneOrTwo) {
    // A refused entry falls back to "1" with a message but does not ask for the date to be
    // cleared; only a typed "1" does that. Spaces around the digit are dropped.
    const struct {
        const char* typed;
        const char* kept;
        const char* message;
        bool clearFirstSent;
    } cases[] = {
        {"1", "1", "", true},
        {" 2 ", "2", "", false},
        {"", "", "", false},
        {"3", "1", "Letter type can be 1, 2 or blank", false},
        {"x", "1", "Letter type can be 1, 2 or blank", false},
    };
    for (const auto& c : cases) {
        const CellCheck r = checkLetterType(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.value, QString::fromLatin1(c.kept)) << c.typed;
        EXPECT_EQ(r.message, QString::fromLatin1(c.message)) << c.typed;
        EXPECT_EQ(r.clearFirstSent, c.clearFirstSent) << c.typed;
    }
}

TEST(ReminderCells, FirstSentDateOnlyForTypeTwo) {
    // The type is decisive first: a good date is refused for type 1 and for a blank type. For type
    // 2 the text must be a real date with two-digit day and month, so 1/2/2024 and 31/02/2024
    // fail, and 31/12/1979 fails although the calendar has it. An empty date passes without a
    // message.
    const struct {
        const char* typed;
        const char* type;
        const char* kept;
        const char* message;
    } cases[] = {
        {"01/02/2024", "2", "01/02/2024", ""},
        {"01/02/2024", "1", "", "Date can only be specified for type 2 reminder letters"},
        {"01/02/2024", "", "", "Date can only be specified for type 2 reminder letters"},
        {"31/12/1979", "2", "", "Date is not valid"},
        {"1/2/2024", "2", "", "Date is not valid"},
        {"31/02/2024", "2", "", "Date is not valid"},
        {"", "1", "", ""},
    };
    for (const auto& c : cases) {
        const CellCheck r =
            checkFirstSent(QString::fromLatin1(c.typed), QString::fromLatin1(c.type));
        EXPECT_EQ(r.value, QString::fromLatin1(c.kept)) << c.typed << " type " << c.type;
        EXPECT_EQ(r.message, QString::fromLatin1(c.message)) << c.typed << " type " << c.type;
    }
}

class ReminderControlTest : public ProcessFixture {};

TEST_F(ReminderControlTest, ChangesGoToTheDebtorAndResetsCoverTheirDebtors) {
    const qint64 client = addClient("OWNER");
    // B2 is added before A1, so finding A1 in rows[0] shows that the rows come in code order and
    // not in order of creation.
    const qint64 second = addDebtor(client, "B2", "Second");
    const qint64 first = addDebtor(client, "A1", "First");
    setDebtor(second, "lttrtype='2', softdate='2024-01-31', circular=0, area=500");
    setDebtor(first, "lttrtype=NULL");

    const std::vector<ReminderRow> rows = reminderRows(db());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].debtorCode, QStringLiteral("A1"));
    EXPECT_EQ(rows[1].firstSent, QDate(2024, 1, 31));

    ReminderRow changed = rows[1];
    changed.letterType = QStringLiteral("1");
    changed.firstSent = QDate();
    changed.circular = true;
    saveReminderRow(db(), changed);
    // The area of 500 was not edited and must survive the save, while the cleared date must be
    // stored as NULL.
    EXPECT_EQ(text("SELECT lttrtype || '|' || CASE WHEN softdate IS NULL THEN 'none' ELSE "
                   "CAST(softdate AS TEXT) END || '|' || circular || '|' || area "
                   "FROM ardata WHERE record=:r",
                   {{":r", second}}),
              "1|none|1|500");

    // The save left B2 at type 1 without a date, so type 2 and a date are put back to give the
    // reset something to change.
    setDebtor(second, "lttrtype='2', softdate='2024-01-31'");
    // With false, a blank letter type stays blank: A1 reads "blank:-" while B2 goes from 2 to 1
    // and loses its date.
    resetLetterTypes(db(), false);
    EXPECT_EQ(joined(db(),
                     "SELECT coalesce(lttrtype, 'blank') || ':' || CASE WHEN softdate IS NULL THEN "
                     "'-' ELSE CAST(softdate AS TEXT) END FROM ardata ORDER BY code",
                     {}, QStringLiteral(" ")),
              QStringLiteral("blank:- 1:-"));
    // With true the blank A1 is set to 1 as well, which makes the count 2.
    resetLetterTypes(db(), true);
    EXPECT_EQ(integer("SELECT count(*) FROM ardata WHERE lttrtype='1' AND softdate IS NULL"), 2);
    // B2 was saved with circular on, so this has to turn it off; the call with true then has to
    // turn on both debtors.
    resetCirculars(db(), false);
    EXPECT_EQ(integer("SELECT count(*) FROM ardata WHERE circular=0"), 2);
    resetCirculars(db(), true);
    EXPECT_EQ(integer("SELECT count(*) FROM ardata WHERE circular=1"), 2);
}

}  // namespace
