/*
 * Tests the to-do list panel: the order and colours of its rows, its keyboard commands and its
 * handling of access rights. Items are placed in the table relative to a fixed program date, the
 * panel is shown with the focus in its grid, and keys or clicks are sent to that grid. The access
 * callback records the module codes it is asked for, so the tests can see whether a command got as
 * far as the check. Scripted answers stand in for the user's reply to questions.
 */
#include "UiFixture.h"
#include "app/TodoStore.h"
#include "app/ui/TodoItemForm.h"
#include "app/ui/TodoModel.h"
#include "app/ui/TodoPanel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QBrush>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

const QDate kToday(2012, 3, 10);

class TodoPanelTest : public UiFixture {
  protected:
    // Replaces the callback of the base fixture, which grants everything, by one that notes each
    // request in asked_ and answers with allow_. A test can flip allow_ after the panel is shown.
    void SetUp() override {
        UiFixture::SetUp();
        session().state().programDate = kToday;
        context().checkAccess = [this](qint64 module) {
            asked_.push_back(module);
            return allow_;
        };
    }

    // Entry dates lie 30 days back and the due date is counted from kToday, so dueInDays is the
    // figure expected in the Days Due column.
    qint64 addItem(const char* description, int dueInDays, const QVariant& graceDays,
                   bool archived = false) {
        TodoItem item = newTodoItem(kToday.addDays(-30));
        item.description = QString::fromLatin1(description);
        item.dueDate = kToday.addDays(dueInDays);
        item.archived = archived;
        const qint64 record = TodoStore(db()).insert(item);
        // Grace days are written separately so that a null QVariant can store a blank value in the
        // column.
        db().execute("UPDATE todolist SET gracedays = :g WHERE record = :r",
                     {{":g", graceDays}, {":r", record}});
        return record;
    }

    // Key presses are sent to the grid, so the panel is made the active window and the grid gets
    // the focus before a test goes on.
    void showPanel() {
        panel_ = std::make_unique<TodoPanel>(context());
        panel_->resize(900, 300);
        panel_->show();
        QApplication::setActiveWindow(panel_.get());
        panel_->grid()->setFocus();
    }

    QString cell(int row, int column) const {
        return panel_->model()->index(row, column).data().toString();
    }
    // Returns the colour as text such as "#ff9021", or "none" when the model gives no brush, which
    // keeps an unpainted cell apart from a white one.
    QString background(int row) const {
        const QVariant brush =
            panel_->model()->index(row, TodoModel::DaysDue).data(Qt::BackgroundRole);
        return brush.isValid() ? brush.value<QBrush>().color().name() : QStringLiteral("none");
    }
    qint64 rows() { return db().scalar("SELECT count(*) FROM todolist").toLongLong(); }

    std::unique_ptr<TodoPanel> panel_;
    std::vector<qint64> asked_;
    bool allow_ = true;
};

TEST_F(TodoPanelTest, ModelPassesTheItemModelChecks) {
    addItem("Renew lease", 3, 5);
    addItem("Archived", 1, 5, true);
    showPanel();
    // The tester is attached before reload so that it also follows the signals the model sends
    // while its rows are replaced.
    QAbstractItemModelTester tester(panel_->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    panel_->reload();
    EXPECT_EQ(panel_->model()->rowCount(), 2);
    EXPECT_EQ(panel_->model()->columnCount(), 8);
    const QStringList expected = {"Entry Date", "Description", "Grace Days", "Due Date",
                                  "Days Due",   "Raised By",   "To Do By",   "Archived"};
    for (int column = 0; column < expected.size(); ++column) {
        EXPECT_EQ(panel_->model()->headerData(column, Qt::Horizontal).toString(), expected[column]);
    }
}

// Items are inserted out of order to show the sorting: open ones by due date, then the archived
// one, although it is the longest overdue. With three grace days, one day left is painted as near
// and ten days as not; a blank grace value leaves the cell unpainted, and archived items have a
// colour of their own whatever their date.
TEST_F(TodoPanelTest, RowsComeOpenFirstByDueDateAndArePaintedByNearness) {
    addItem("archived", -40, 3, true);
    addItem("later", 10, 3);
    addItem("today", 0, 3);
    addItem("overdue", -1, 3);
    addItem("tomorrow", 1, 3);
    addItem("blank grace", 2, QVariant());
    showPanel();

    struct Row {
        const char* description;
        const char* daysDue;
        const char* colour;
    };
    const std::vector<Row> expected = {
        {"overdue", "-1", "#ff9021"}, {"today", "0", "#00ff00"},  {"tomorrow", "1", "#ffff00"},
        {"blank grace", "2", "none"}, {"later", "10", "#ffffff"}, {"archived", "-40", "#00ffff"},
    };
    ASSERT_EQ(panel_->model()->rowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < panel_->model()->rowCount(); ++row) {
        const Row& r = expected[static_cast<size_t>(row)];
        EXPECT_EQ(cell(row, TodoModel::Description), QString::fromLatin1(r.description)) << row;
        EXPECT_EQ(cell(row, TodoModel::DaysDue), QString::fromLatin1(r.daysDue)) << r.description;
        EXPECT_EQ(background(row), QString::fromLatin1(r.colour)) << r.description;
        const QVariant text =
            panel_->model()->index(row, TodoModel::Description).data(Qt::ForegroundRole);
        EXPECT_EQ(text.value<QBrush>().color().name(), QStringLiteral("#000000")) << r.description;
    }
    // Row 0 is the overdue item: 30 days before 10 March 2012 is 9 February, as that February had
    // 29 days, and its due date is one day before today.
    EXPECT_EQ(cell(0, TodoModel::EntryDate), QStringLiteral("09/02/2012"));
    EXPECT_EQ(cell(0, TodoModel::DueDate), QStringLiteral("09/03/2012"));
    // A blank grace value is shown as an empty cell and not as 0.
    EXPECT_EQ(cell(3, TodoModel::GraceDays), QString());
    EXPECT_EQ(panel_->model()->index(5, TodoModel::Archived).data(Qt::CheckStateRole).toInt(),
              Qt::Checked);
    EXPECT_EQ(panel_->model()->index(0, TodoModel::Archived).data(Qt::CheckStateRole).toInt(),
              Qt::Unchecked);
    EXPECT_TRUE(panel_->grid()->alternatingRowColors());
}

// Presses Delete twice on the same row, answering No and then Yes. The row survives the first
// time, and the access check is made again for the second.
TEST_F(TodoPanelTest, DeleteAsksAndDeletesOnlyOnYes) {
    const qint64 first = addItem("first", 1, 3);
    const qint64 second = addItem("second", 2, 3);
    showPanel();
    // Rows are sorted by due date, so row 1 is the item due in two days.
    panel_->grid()->setCurrentIndex(panel_->model()->index(1, 0));

    // The answer has to be set before the key press, because the question is asked and answered
    // while the key is being handled.
    messages().answer(Answer::No);
    QTest::keyClick(panel_->grid(), Qt::Key_Delete);
    EXPECT_EQ(messages().questions, QStringList{"Are you sure you want to DELETE this item?"});
    EXPECT_EQ(rows(), 2);

    messages().answer(Answer::Yes);
    QTest::keyClick(panel_->grid(), Qt::Key_Delete);
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(TodoStore(db()).load(second).has_value());
    EXPECT_EQ(panel_->model()->rowCount(), 1);
    // After the deletion the current row falls to the item that is left, so a further command
    // would act on that one.
    EXPECT_EQ(panel_->currentRecord(), first);
    EXPECT_EQ(asked_, (std::vector<qint64>{9999940, 9999940}));
    EXPECT_EQ(QApplication::focusWidget(), panel_->grid());
}

TEST_F(TodoPanelTest, RefusedAccessOpensNothing) {
    addItem("first", 1, 3);
    showPanel();
    panel_->grid()->setCurrentIndex(panel_->model()->index(0, 0));
    allow_ = false;
    QTest::keyClick(panel_->grid(), Qt::Key_F2);
    QTest::keyClick(panel_->grid(), Qt::Key_Return);
    QTest::keyClick(panel_->grid(), Qt::Key_Delete);
    // The codes come in the order of the keys: F2 asks for adding, Return for changing and Delete
    // for deleting. No question was shown, so the right is checked before the user is asked to
    // confirm.
    EXPECT_EQ(asked_, (std::vector<qint64>{9999930, 9999935, 9999940}));
    EXPECT_TRUE(messages().questions.isEmpty());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(QApplication::focusWidget(), panel_->grid());
}

// Calls the commands directly, as no key would reach a hidden grid. The waiting Yes would let a
// deletion go through, and the empty asked_ shows that the commands stop even before the access
// check.
TEST_F(TodoPanelTest, HiddenPanelIgnoresItsCommands) {
    addItem("first", 1, 3);
    showPanel();
    panel_->grid()->setCurrentIndex(panel_->model()->index(0, 0));
    panel_->hide();
    messages().answer(Answer::Yes);
    panel_->addItem();
    panel_->changeItem();
    panel_->deleteItem();
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(rows(), 1);
}

// With Qt::ActionsContextMenu, Qt builds the menu from the grid's own actions, so their order here
// is the order in the menu. Change Items has no shortcut in its action, though the Return key also
// starts that command.
TEST_F(TodoPanelTest, PopUpMenuOffersTheCommands) {
    showPanel();
    QStringList captions;
    for (const QAction* action : panel_->grid()->actions()) {
        captions << action->text() + QLatin1Char('|') + action->shortcut().toString();
    }
    EXPECT_EQ(captions, (QStringList{"&Add Items|F2", "&Change Items|", "De&lete Items|Del",
                                     "&Expand All|", "C&ollapse All|"}));
    EXPECT_EQ(panel_->grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
}

TEST_F(TodoPanelTest, AddAndChangeOpenTheItemFormAndShowTheResult) {
    const qint64 record = addItem("Inspect roof", 5, 3);
    showPanel();
    QStringList captions;
    // The form is modal: answer it from inside its own event loop.
    const auto answerForm = [&captions](const QString& description) {
        // The timer is started before the form is opened and fires once the form's event loop
        // runs. The description is captured by value because the argument is gone by then;
        // captions outlives the call and is captured by reference.
        QTimer::singleShot(0, [&captions, description] {
            auto* form = qobject_cast<TodoItemForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            captions << form->windowTitle();
            form->findChild<QLineEdit*>(QStringLiteral("description"))->setText(description);
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("save")),
                              Qt::LeftButton);
            // In add mode the form stays open on a fresh item after saving, so it must be closed
            // here, or the key press that opened it would never return.
            form->reject();
        });
    };
    answerForm(QStringLiteral("Call the plumber"));
    QTest::keyClick(panel_->grid(), Qt::Key_F2);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(cell(panel_->grid()->currentIndex().row(), TodoModel::Description),
              QStringLiteral("Call the plumber"));

    // The new item may have shifted the rows, so the row is looked up again by its record.
    panel_->grid()->setCurrentIndex(panel_->model()->index(panel_->model()->rowOf(record), 0));
    answerForm(QStringLiteral("Inspect the roof"));
    // visualRect gives viewport coordinates, which is why the clicks go to the viewport and not to
    // the grid itself.
    const QPoint centre = panel_->grid()->visualRect(panel_->grid()->currentIndex()).center();
    QTest::mouseClick(panel_->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(panel_->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(captions, (QStringList{"Adding To-Do Items (Count: 1)", "Changing To-Do Items"}));
    EXPECT_EQ(TodoStore(db()).load(record)->description, QStringLiteral("Inspect the roof"));
    EXPECT_EQ(panel_->currentRecord(), record);
    // The closed form leaves no window active offscreen; the grid is the panel's focus.
    EXPECT_EQ(panel_->focusWidget(), panel_->grid());
}

}  // namespace
