/*
 * Fills in the interest charges form as an operator would, clicks start, and reads the marks,
 * messages and database rows that result. The program date is set to 31/03/2023 before a form is
 * built, and the form opens with a window of 1 to 31 March. Both tests type YES into the confirm
 * field before they turn to the start button, and a completed run empties that field again.
 */
#include "processes/ui/InterestChargesForm.h"
#include "tests/ui/ProcessFormFixture.h"
#include "ui/FieldMarker.h"

#include <QLineEdit>
#include <QPushButton>

using form_test::field;
using form_test::retype;
using form_test::showForm;

class InterestChargesFormTest : public ProcessFormFixture {
  protected:
    void SetUp() override {
        ProcessFormFixture::SetUp();
        setProgramDate({2023, 3, 31});
    }
};

TEST_F(InterestChargesFormTest, AReversedWindowMarksTheDateLeftAndBlocksTheStart) {
    InterestChargesForm form(context());
    showForm(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Compute Interest Charges"));
    EXPECT_EQ(form.date("windowStart"), QDate(2023, 3, 1));
    EXPECT_EQ(form.date("windowEnd"), QDate(2023, 3, 31));
    retype(&form, "confirm", QStringLiteral("YES"));
    ASSERT_TRUE(form.startButton()->isEnabled());

    const QString startLater =
        QStringLiteral("Starting date must be earlier than or equal to the ending date");
    const QString endEarlier =
        QStringLiteral("Ending date must be later than or equal to the starting date");
    // The cases share one form and each builds on the dates left by the one before, so their order
    // matters. An end of 28/02 lies before the start of 01/03 and is marked; a start of 01/02 then
    // mends it. A start of 15/03 lies after 28/02, so this time the start is marked, being the
    // date just left.
    const struct {
        const char* field;
        const char* typed;
        const char* startMark;
        const char* endMark;
    } cases[] = {
        {"windowEnd", "28/02/2023", "", "end"},
        {"windowStart", "01/02/2023", "", ""},  // mending the other date clears the old mark
        {"windowStart", "15/03/2023", "start", ""},
        {"windowEnd", "31/03/2023", "", ""},
        {"windowStart", "", "", ""},  // blank goes back to the first of the month
        {"windowEnd", "31/02/2023", "", "invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        retype(&form, c.field, QString::fromLatin1(c.typed));
        const auto expected = [&](const char* mark) {
            const QString m = QString::fromLatin1(mark);
            return m == QLatin1String("start")     ? startLater
                   : m == QLatin1String("end")     ? endEarlier
                   : m == QLatin1String("invalid") ? QStringLiteral("Date is not valid")
                                                   : QString();
        };
        EXPECT_EQ(form.marker().reason(form.widget("windowStart")), expected(c.startMark));
        EXPECT_EQ(form.marker().reason(form.widget("windowEnd")), expected(c.endMark));
        // The confirm field keeps its YES through the loop, so the marks alone decide whether the
        // button is enabled.
        EXPECT_EQ(form.startButton()->isEnabled(), form.marker().count() == 0);
    }
    EXPECT_EQ(form.date("windowStart"), QDate(2023, 3, 1));
    // The last case left 31/02/2023, which is no date, so the end is still marked and the button
    // disabled. The click must therefore give no message and write no debit note.
    QTest::mouseClick(form.startButton(), Qt::LeftButton);
    EXPECT_TRUE(messages().shown.empty()) << messages().last().toStdString();
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM dn")), 0);
}

TEST_F(InterestChargesFormTest, ARunWritesTheDebitNoteAndTheFormStaysOpen) {
    const qint64 client = addClient(QStringLiteral("OWNER"));
    // Both debtors get the same bill. The upper limit M typed below takes in A1 and leaves out Z9,
    // so one debit note is expected, not two.
    billInLedger(addDebtor(client, QStringLiteral("A1")), QStringLiteral("B001"), {2023, 1, 1},
                 100000);
    billInLedger(addDebtor(client, QStringLiteral("Z9")), QStringLiteral("B002"), {2023, 1, 1},
                 100000);
    InterestChargesForm form(context());
    showForm(&form);
    retype(&form, "debtorTo", QStringLiteral("m"));
    EXPECT_EQ(form.text("debtorTo"), QStringLiteral("M"));
    retype(&form, "confirm", QStringLiteral("YES"));
    QTest::mouseClick(form.startButton(), Qt::LeftButton);

    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral(
                  "Interest charges computed successfully. 1 interest debit note created.")});
    // Joins the note's reference, amount and date with the text of its line, so one comparison
    // covers both tables. The line's text is the number of the bill charged. The column name desc
    // is quoted because it is an SQL keyword.
    EXPECT_EQ(
        text(QStringLiteral("SELECT d.ref || ' ' || d.amt || ' ' || d.date || ' ' || l.\"desc\" "
                            "FROM dn d JOIN dndet l ON l.tranrecno=d.record")),
        QStringLiteral("? 849 2023-03-31 B001"));
    EXPECT_TRUE(form.isVisible());
    // The emptied confirmation disables start, so the same run cannot be repeated by a second
    // click.
    EXPECT_TRUE(form.confirmField()->text().isEmpty());
    EXPECT_FALSE(form.startButton()->isEnabled());
}
