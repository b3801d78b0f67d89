/*
 * Puts reminder letter types, first-sent dates and circular flags through the model, the grid and
 * the two bulk resets, and checks what reaches the ardata table. Every test starts from the same
 * two debtors of one client, opens the form on them and reads the rows back with stored(), so a
 * value that changed only on screen fails.
 */
#include "processes/ui/ReminderControlForm.h"
#include "processes/ui/ReminderModel.h"
#include "tests/ui/ProcessFormFixture.h"

#include <QTableView>

using form_test::showForm;

class ReminderControlFormTest : public ProcessFormFixture {
  protected:
    void SetUp() override {
        ProcessFormFixture::SetUp();
        const qint64 client = addClient(QStringLiteral("OWNER"));
        first = addDebtor(client, QStringLiteral("A1"));
        second = addDebtor(client, QStringLiteral("A2"));
        // A2 starts with all three columns filled, so it reads back as "2|2024-01-15|1" and any of
        // them being cleared shows.
        db().execute(QStringLiteral("UPDATE ardata SET lttrtype='2', softdate=:d, circular=1 "
                                    "WHERE record=:r"),
                     {{":d", QDate(2024, 1, 15)}, {":r", second}});
        db().execute(QStringLiteral("UPDATE ardata SET lttrtype=NULL, circular=0 WHERE record=:r"),
                     {{":r", first}});
    }

    // "type|date|circular" as the debtor's own row holds it.
    QString stored(qint64 debtor) {
        // In SQL a NULL joined to text gives NULL, so without coalesce a blank type or date would
        // wipe out the whole string. The circular column has no such guard and must hold a value,
        // which SetUp gives both rows.
        return text(QStringLiteral("SELECT coalesce(lttrtype,'') || '|' || coalesce(softdate,'') "
                                   "|| '|' || circular FROM ardata WHERE record=:r"),
                    {{":r", debtor}});
    }

    qint64 first = 0;
    qint64 second = 0;
};

TEST_F(ReminderControlFormTest, CellEntriesAreCheckedCorrectedAndStoredAtOnce) {
    ReminderControlForm form(context());
    showForm(&form);
    ReminderModel* model = form.model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(ReminderModel::DebtorName, Qt::Horizontal).toString(),
              QStringLiteral("Debtor's Name"));
    const int a1 = 0;
    const int a2 = 1;
    // The cases run in order on one form, each starting from what the last one stored. Both
    // debtors are listed every time, so an edit that spills into the other row is caught; an empty
    // message means the entry was accepted silently.
    const struct {
        int row;
        int column;
        const char* typed;
        const char* message;
        const char* storedA1;
        const char* storedA2;
    } cases[] = {
        {a1, ReminderModel::LetterType, "3", "Letter type can be 1, 2 or blank", "1||0",
         "2|2024-01-15|1"},
        {a1, ReminderModel::FirstSent, "01/02/2024",
         "Date can only be specified for type 2 reminder letters", "1||0", "2|2024-01-15|1"},
        {a2, ReminderModel::FirstSent, "31/12/1979", "Date is not valid", "1||0", "2||1"},
        {a2, ReminderModel::FirstSent, "20/01/2024", "", "1||0", "2|2024-01-20|1"},
        {a2, ReminderModel::LetterType, " 1 ", "", "1||0", "1||1"},
        {a1, ReminderModel::LetterType, "", "", "||0", "1||1"},
    };
    // Refused entries are replaced, not undone: "3" is stored as 1, and the 1979 date leaves A2's
    // date blank instead of restoring 15 January. Changing A2 to " 1 " drops the spaces and also
    // clears its date, as only type 2 carries one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.typed);
        messages().shown.clear();
        // True is expected even for a refused entry, because a corrected value is still stored.
        EXPECT_TRUE(model->setData(model->index(c.row, c.column), QString::fromLatin1(c.typed)));
        EXPECT_EQ(messages().last(), QString::fromLatin1(c.message));
        EXPECT_EQ(stored(first), QString::fromLatin1(c.storedA1));
        EXPECT_EQ(stored(second), QString::fromLatin1(c.storedA2));
    }
    EXPECT_TRUE(
        model->setData(model->index(a1, ReminderModel::Circular), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(stored(first), QStringLiteral("||1"));
}

TEST_F(ReminderControlFormTest, TypingInTheGridGoesThroughTheSameCheck) {
    ReminderControlForm form(context());
    showForm(&form);
    QTableView* grid = form.grid();
    grid->setCurrentIndex(form.model()->index(0, ReminderModel::LetterType));
    grid->setFocus();
    // The key opens the cell's editor, which then holds the focus; Return therefore goes to the
    // focus widget and not to the grid.
    QTest::keyClick(grid, Qt::Key_3);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("Letter type can be 1, 2 or blank")});
    EXPECT_EQ(stored(first), QStringLiteral("1||0"));
}

TEST_F(ReminderControlFormTest, ResetLettersAndCirculars) {
    db().execute(QStringLiteral("UPDATE ardata SET lttrtype='1' WHERE record=:r"), {{":r", first}});
    ReminderControlForm form(context());
    showForm(&form);
    const struct {
        bool letters;
        Answer answer;
        const char* storedA1;
        const char* storedA2;
    } cases[] = {
        {true, Answer::Cancel, "1||0", "2|2024-01-15|1"},
        {true, Answer::No, "1||0", "1||1"},
        {false, Answer::No, "1||0", "1||0"},
        {false, Answer::Yes, "1||1", "1||1"},
    };
    // No to the letter question changes only A2's type 2 and clears its date. For circulars No
    // sets both flags to 0 and Yes sets both to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedA2);
        messages().answer(c.answer);
        c.letters ? form.resetLetterTypes() : form.resetCirculars();
        EXPECT_EQ(stored(first), QString::fromLatin1(c.storedA1));
        EXPECT_EQ(stored(second), QString::fromLatin1(c.storedA2));
        // The model must follow the bulk update too, or the grid would go on showing the old type.
        EXPECT_EQ(form.model()->row(1).letterType, stored(second).section(QLatin1Char('|'), 0, 0));
    }
    db().execute(QStringLiteral("UPDATE ardata SET lttrtype='2', softdate=:d"),
                 {{":d", QDate(2024, 1, 15)}});
    messages().answer(Answer::Yes);
    form.resetLetterTypes();
    EXPECT_EQ(stored(first), QStringLiteral("1||1"));
    EXPECT_EQ(stored(second), QStringLiteral("1||1"));
    // Messages are not cleared in this test, so the first question is still the one from the
    // Cancel case.
    EXPECT_EQ(messages().questions.first(),
              QStringLiteral("Choose YES to set all letter types to 1, NO to set letter types of 2 "
                             "to 1 or CANCEL to abort the request. What is your choice?"));
}
