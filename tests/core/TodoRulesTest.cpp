/*
 * Checks the rules for to-do items without a form or database: the colour of a row, the message on
 * leaving a date field, the reading of typed dates and grace days, and the checks on a whole item.
 * Several tests run a table of cases through one function, and the items and day counts start from
 * the fixed date kToday. The date checks take their input through enteredDate, which accepts a
 * QDate or typed text.
 */
#include "app/TodoRules.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QDate kToday(2012, 3, 10);

// Turns the colour into a word so that a failed comparison prints names instead of numbers. The
// last return serves a value outside the enumerators.
const char* colourName(TodoColour colour) {
    switch (colour) {
        case TodoColour::Normal:
            return "normal";
        case TodoColour::Aqua:
            return "aqua";
        case TodoColour::Yellow:
            return "yellow";
        case TodoColour::Orange:
            return "orange";
        case TodoColour::Lime:
            return "lime";
        case TodoColour::White:
            return "white";
    }
    return "?";
}

TEST(TodoRules, RowColourFollowsGraceDaysDaysDueAndArchived) {
    struct Case {
        const char* grace;
        int dueInDays;
        bool archived;
        TodoColour expected;
    };
    // With 3 grace days, 1 to 3 days left is yellow and 4 or more white; 0 is lime and overdue
    // orange. Archived turns these aqua. Grace text that is blank, negative or not a number gives
    // normal and outranks even archived, while spaces around a number are ignored.
    const std::vector<Case> cases = {
        {"3", 1, false, TodoColour::Yellow},   {"3", 3, false, TodoColour::Yellow},
        {"3", 4, false, TodoColour::White},    {"3", 10, false, TodoColour::White},
        {"3", 0, false, TodoColour::Lime},     {"0", 0, false, TodoColour::Lime},
        {"3", -1, false, TodoColour::Orange},  {"0", 1, false, TodoColour::White},
        {"3", 1, true, TodoColour::Aqua},      {"3", -20, true, TodoColour::Aqua},
        {"3", 0, true, TodoColour::Aqua},      {"", 1, false, TodoColour::Normal},
        {"", -5, true, TodoColour::Normal},    {"3a", 1, false, TodoColour::Normal},
        {"-3", -1, false, TodoColour::Normal}, {" 7 ", 5, false, TodoColour::Yellow},
    };
    for (const Case& c : cases) {
        const auto daysDue = todoDaysDue(kToday, kToday.addDays(c.dueInDays));
        ASSERT_TRUE(daysDue.has_value());
        EXPECT_EQ(*daysDue, c.dueInDays);
        EXPECT_STREQ(colourName(todoRowColour(QString::fromLatin1(c.grace), *daysDue, c.archived)),
                     colourName(c.expected))
            << "grace '" << c.grace << "' due in " << c.dueInDays << " archived " << c.archived;
    }
    // Without a due date there is no count, rather than a count of 0 that would read as due today.
    EXPECT_FALSE(todoDaysDue(kToday, QDate()).has_value());
}

TEST(TodoRules, LeavingADateBlamesOnlyTheFieldLeft) {
    const QDate none;
    const QDate later = kToday.addDays(1);
    struct Case {
        TodoField left;
        QDate entry;
        QDate due;
        const char* expected;
    };
    // With the dates in the wrong order, the field being left decides the wording. A blank in the
    // other field raises nothing, so the operator can fill in the two dates one after the other.
    const std::vector<Case> cases = {
        {TodoField::EntryDate, kToday, later, ""},
        {TodoField::DueDate, kToday, later, ""},
        {TodoField::EntryDate, kToday, kToday, ""},
        {TodoField::DueDate, kToday, kToday, ""},
        {TodoField::EntryDate, later, kToday,
         "Entry date must be earlier than or equal the due date"},
        {TodoField::DueDate, later, kToday,
         "Due date must be later than or equal to the entry date"},
        {TodoField::EntryDate, none, kToday, "Date cannot be blank"},
        {TodoField::DueDate, kToday, none, "Date cannot be blank"},
        {TodoField::EntryDate, kToday, none, ""},
        {TodoField::DueDate, none, kToday, ""},
        {TodoField::EntryDate, none, none, "Date cannot be blank"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(todoDateProblem(c.left, enteredDate(c.entry), enteredDate(c.due)),
                  QString::fromLatin1(c.expected))
            << "left " << (c.left == TodoField::EntryDate ? "entry" : "due") << " entry "
            << c.entry.toString(Qt::ISODate).toStdString() << " due "
            << c.due.toString(Qt::ISODate).toStdString();
    }
}

TEST(TodoRules, ATypedDateThatIsNoDateIsNotValidRatherThanBlank) {
    struct Case {
        TodoField left;
        const char* entry;
        const char* due;
        const char* expected;
    };
    // Slashes with no digits count as blank; digits that form no date, such as 31/02, are not
    // valid. A day and month without leading zeros are accepted.
    const std::vector<Case> cases = {
        {TodoField::EntryDate, "31/02/2012", "17/03/2012", "Date is not valid"},
        {TodoField::DueDate, "10/03/2012", "99/99/2012", "Date is not valid"},
        {TodoField::DueDate, "10/03/2012", "  /  /    ", "Date cannot be blank"},
        {TodoField::EntryDate, "1/3/2012", "17/03/2012", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.due);
        EXPECT_EQ(todoDateProblem(c.left, enteredDate(QString::fromLatin1(c.entry)),
                                  enteredDate(QString::fromLatin1(c.due)))
                      .toStdString(),
                  c.expected);
    }
    // The item holds good dates of its own, so the one problem shows that the entered dates are
    // the ones checked.
    const TodoItem item = newTodoItem(kToday);
    const std::vector<Problem> problems = todoItemProblems(
        item, enteredDate(QStringLiteral("10/03/2012")), enteredDate(QStringLiteral("32/03/2012")));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, "dueDate");
    EXPECT_EQ(problems[0].message.toStdString(), "Date is not valid");
}

TEST(TodoRules, TextAndGraceDaysEntry) {
    EXPECT_EQ(todoTextProblem(QString()), QStringLiteral("Field cannot be blank"));
    EXPECT_EQ(todoTextProblem(QStringLiteral("   ")), QStringLiteral("Field cannot be blank"));
    EXPECT_EQ(todoTextProblem(QStringLiteral("PAY RATES")), QString());

    struct Case {
        const char* typed;
        int expected;
    };
    // Blank gives 0 here, though a blank grace text colours the row normal above. A value over the
    // limit is cut to 999 instead of refused.
    const std::vector<Case> cases = {{"", 0}, {"  ", 0}, {"12", 12}, {" 999 ", 999}, {"1000", 999}};
    for (const Case& c : cases) {
        EXPECT_EQ(todoGraceDays(QString::fromLatin1(c.typed)), c.expected) << "'" << c.typed << "'";
    }
}

TEST(TodoRules, NewItemStartsFromTheProgramDateAndColumnDefaults) {
    const TodoItem item = newTodoItem(kToday);
    EXPECT_EQ(item.record, 0);
    EXPECT_EQ(item.entryDate, kToday);
    EXPECT_EQ(item.dueDate, QDate(2012, 3, 17));
    EXPECT_EQ(item.graceDays, 7);
    EXPECT_EQ(item.description, QStringLiteral("*Change Me*"));
    EXPECT_FALSE(item.archived);
    EXPECT_EQ(item.raisedBy, QStringLiteral("SOMEONE"));
    EXPECT_EQ(item.toDoBy, QStringLiteral("ANYONE"));
    // The defaults must pass the item's own checks, or a new item would start out with problems.
    EXPECT_TRUE(todoItemProblems(item).empty());
}

TEST(TodoRules, ItemProblemsNameEveryBadFieldInFormOrder) {
    TodoItem item = newTodoItem(kToday);
    // Entry date 09/04/2012 now lies after the due date 17/03/2012. One problem is expected for
    // the pair, on entryDate alone, so the mistake is not reported twice.
    item.entryDate = kToday.addDays(30);
    item.description = QStringLiteral(" ");
    item.toDoBy.clear();
    const std::vector<Problem> problems = todoItemProblems(item);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].field, "entryDate");
    EXPECT_EQ(problems[0].message,
              QStringLiteral("Entry date must be earlier than or equal the due date"));
    EXPECT_EQ(problems[1].field, "description");
    EXPECT_EQ(problems[2].field, "toDoBy");
    EXPECT_EQ(problems[2].message, QStringLiteral("Field cannot be blank"));

    // Starts afresh so that the earlier problems do not count. The missing due date is blamed once
    // and raises nothing against the entry date.
    item = newTodoItem(kToday);
    item.dueDate = QDate();
    const std::vector<Problem> undated = todoItemProblems(item);
    ASSERT_EQ(undated.size(), 1u);
    EXPECT_EQ(undated[0].field, "dueDate");
    EXPECT_EQ(undated[0].message, QStringLiteral("Date cannot be blank"));
}

}  // namespace
