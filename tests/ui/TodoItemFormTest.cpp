#include "UiFixture.h"
#include "app/ui/TodoItemForm.h"
#include "tests/ui/FormTest.h"
#include "ui/DateField.h"
#include "ui/ModeCaption.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

class TodoItemFormTest : public UiFixture {
  protected:
    // The base set-up has to run first because it creates the session whose program date is set
    // here.
    void SetUp() override {
        UiFixture::SetUp();
        session().state().programDate = QDate(2012, 3, 10);
    }

    // Shows the form and makes it the active window, since QApplication::focusWidget, which
    // several tests compare, reports a widget only in an active window. Record 0 stands for no
    // existing item and goes with add mode.
    void open(EditMode mode, qint64 record = 0) {
        form_ = std::make_unique<TodoItemForm>(context(), mode, record);
        form_->show();
        QApplication::setActiveWindow(form_.get());
        field<DateField>("entryDate")->setFocus();
    }

    template <typename T>
    T* field(const char* name) const {
        return form_test::field<T>(form_.get(), name);
    }

    void retype(const char* name, const QString& text) {
        form_test::retype(form_.get(), name, text);
    }

    QString text(const char* name) const { return field<QLineEdit>(name)->text(); }
    // The form explains an invalid field in its tool tip, so an empty hint means that the field is
    // not marked.
    QString hint(const char* name) const { return field<QWidget>(name)->toolTip(); }
    bool saveEnabled() const { return field<QPushButton>("save")->isEnabled(); }
    void save() { QTest::mouseClick(field<QPushButton>("save"), Qt::LeftButton); }

    qint64 rows() { return db().scalar("SELECT count(*) FROM todolist").toLongLong(); }

    std::unique_ptr<TodoItemForm> form_;
};

// The due date is the program date plus the seven default grace days: 10 March becomes 17 March.
TEST_F(TodoItemFormTest, NewItemStartsFromTheProgramDate) {
    open(EditMode::Add);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding To-Do Items (Count: 1)"));
    EXPECT_EQ(text("entryDate"), QStringLiteral("10/03/2012"));
    EXPECT_EQ(text("dueDate"), QStringLiteral("17/03/2012"));
    EXPECT_EQ(field<QSpinBox>("graceDays")->value(), 7);
    EXPECT_EQ(text("description"), QStringLiteral("*Change Me*"));
    EXPECT_EQ(text("raisedBy"), QStringLiteral("SOMEONE"));
    EXPECT_EQ(text("toDoBy"), QStringLiteral("ANYONE"));
    EXPECT_FALSE(field<QCheckBox>("archived")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), field<QWidget>("entryDate"));
}

// Only the date left last carries the mark. Due 5 March against entry 10 March marks the due date;
// changing the entry to 6 March, still too late, moves the mark to the entry date; an entry of 5
// March equals the due date and clears both.
TEST_F(TodoItemFormTest, LeavingEitherDateClearsBothMarksBeforeChecking) {
    open(EditMode::Add);
    retype("dueDate", QStringLiteral("05032012"));
    EXPECT_EQ(hint("dueDate"),
              QStringLiteral("Due date must be later than or equal to the entry date"));
    EXPECT_EQ(hint("entryDate"), QString());
    EXPECT_FALSE(saveEnabled());

    retype("entryDate", QStringLiteral("06032012"));
    EXPECT_EQ(hint("entryDate"),
              QStringLiteral("Entry date must be earlier than or equal the due date"));
    EXPECT_EQ(hint("dueDate"), QString());

    retype("entryDate", QStringLiteral("05032012"));
    EXPECT_EQ(hint("entryDate"), QString());
    EXPECT_EQ(hint("dueDate"), QString());
    EXPECT_TRUE(saveEnabled());

    // A blank date has its own message and blocks saving just as a wrong order does.
    retype("dueDate", QString());
    EXPECT_EQ(hint("dueDate"), QStringLiteral("Date cannot be blank"));
    EXPECT_FALSE(saveEnabled());
}

TEST_F(TodoItemFormTest, BlankTextFieldsAreMarked) {
    open(EditMode::Add);
    for (const char* name : {"description", "raisedBy", "toDoBy"}) {
        retype(name, QString());
        EXPECT_EQ(hint(name), QStringLiteral("Field cannot be blank")) << name;
        EXPECT_FALSE(saveEnabled()) << name;
        // Filling the field again before the next one is tried makes sure that the disabled save
        // button is due to the field under test alone.
        retype(name, QStringLiteral("X"));
        EXPECT_EQ(hint(name), QString()) << name;
    }
    EXPECT_TRUE(saveEnabled());
}

// The count in the title is the number of the item being entered, so after two saves it shows 3
// while the table holds two rows. The second save stores the untouched defaults, which are valid
// as they stand.
TEST_F(TodoItemFormTest, AddModeSavesAndStartsAFreshItem) {
    open(EditMode::Add);
    retype("description", QStringLiteral("Renew fire insurance"));
    retype("toDoBy", QStringLiteral("MARY"));
    save();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding To-Do Items (Count: 2)"));
    EXPECT_EQ(text("description"), QStringLiteral("*Change Me*"));
    EXPECT_EQ(QApplication::focusWidget(), field<QWidget>("entryDate"));
    save();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding To-Do Items (Count: 3)"));
    EXPECT_EQ(rows(), 2);

    // The column name desc needs quotes because DESC is an SQL keyword. Ordering by record returns
    // the rows in the order they were saved.
    Query q = db().query(
        "SELECT entrydate, duedate, \"desc\", gracedays, archived, raisedby, todoby "
        "FROM todolist ORDER BY record");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.date("entrydate"), QDate(2012, 3, 10));
    EXPECT_EQ(q.date("duedate"), QDate(2012, 3, 17));
    EXPECT_EQ(q.text("desc"), QStringLiteral("Renew fire insurance"));
    EXPECT_EQ(q.integer("gracedays"), 7);
    EXPECT_FALSE(q.boolean("archived"));
    EXPECT_EQ(q.text("raisedby"), QStringLiteral("SOMEONE"));
    EXPECT_EQ(q.text("todoby"), QStringLiteral("MARY"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("desc"), QStringLiteral("*Change Me*"));
}

// The first item is already in the table when the form is cancelled, so it stays; only the text
// typed for the second is lost.
TEST_F(TodoItemFormTest, CancelDropsTheItemNotYetSaved) {
    open(EditMode::Add);
    save();
    retype("description", QStringLiteral("Never kept"));
    QTest::mouseClick(field<QPushButton>("cancel"), Qt::LeftButton);
    EXPECT_EQ(form_->result(), QDialog::Rejected);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(db().scalar("SELECT \"desc\" FROM todolist").toString(),
              QStringLiteral("*Change Me*"));
}

TEST_F(TodoItemFormTest, BlankGraceDaysAreStoredAsZero) {
    open(EditMode::Add);
    retype("graceDays", QString());
    EXPECT_EQ(field<QSpinBox>("graceDays")->value(), 0);
    save();
    EXPECT_EQ(db().scalar("SELECT gracedays FROM todolist").toLongLong(), 0);
}

TEST_F(TodoItemFormTest, FailedSaveKeepsTheRowAndFocusesTheMarkedField) {
    open(EditMode::Add);
    // Clears the text from code, with the focus still on the entry date, so it is the attempt to
    // save that has to end with this field marked and focused.
    field<QLineEdit>("description")->clear();
    save();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(hint("description"), QStringLiteral("Field cannot be blank"));
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding To-Do Items (Count: 1)"));
    EXPECT_EQ(QApplication::focusWidget(), field<QWidget>("description"));
}

// Saves an edit while another user has changed a different column, and expects both changes to
// survive.
TEST_F(TodoItemFormTest, ChangeModeEditsTheItemAndCloses) {
    TodoItem item = newTodoItem(QDate(2012, 2, 1));
    item.description = QStringLiteral("Inspect roof");
    const qint64 record = TodoStore(db()).insert(item);
    open(EditMode::Change, record);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Changing To-Do Items"));
    EXPECT_EQ(text("description"), QStringLiteral("Inspect roof"));
    EXPECT_EQ(text("entryDate"), QStringLiteral("01/02/2012"));

    // Another workstation moves the due date while the form is open.
    db().execute(QStringLiteral("UPDATE todolist SET duedate = '2012-05-01' WHERE record = :r"),
                 {{":r", record}});
    retype("description", QStringLiteral("Inspect roof and gutters"));
    field<QCheckBox>("archived")->setFocus();
    // The space key toggles the focused check box, as it would for a user.
    QTest::keyClick(field<QCheckBox>("archived"), Qt::Key_Space);
    save();
    EXPECT_EQ(form_->result(), QDialog::Accepted);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(rows(), 1);
    const auto stored = TodoStore(db()).load(record);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->description, QStringLiteral("Inspect roof and gutters"));
    EXPECT_TRUE(stored->archived);
    EXPECT_EQ(stored->entryDate, QDate(2012, 2, 1));
    // The form was loaded with the older due date, so finding 1 May here shows that saving did not
    // write the unchanged field back over the newer value.
    EXPECT_EQ(stored->dueDate, QDate(2012, 5, 1));
}

}  // namespace
