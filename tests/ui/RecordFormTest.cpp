/*
 * Tests the shared behaviour of record forms through a small form with two fields. CodeNameForm
 * supplies the field table, the checks and the load and store steps, while RecordForm decides when
 * to call them: when a record is shown, when a field is left, on Save and on closing. The fixture
 * opens the form in add, change or display mode and works it with key and mouse events. Results
 * are read from adjtype, from the form's captions and marks, and from two public members that
 * count cancellations and force a store to fail.
 */
#include "data/DbError.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/UiFixture.h"
#include "ui/FieldMarker.h"
#include "ui/RecordForm.h"

#include <QPushButton>
#include <QToolButton>

namespace {

using form_test::field;

// A code-and-name form over the adjustment types, the smallest real use of
// the skeleton: an upper-case key fixed after adding, a name that must be filled.
class CodeNameForm : public RecordForm {
  public:
    static constexpr FieldDef kFields[] = {
        {.name = "code",
         .label = "&Code:",
         .width = 10,
         .upperCase = true,
         .editable = Editable::AddOnly,
         .lookup = 9800025},
        {.name = "name", .label = "&Name:", .width = 30},
    };

    // A check returns an empty string for a good value and otherwise the reason shown on the
    // marked field. Text is trimmed first, so a code of spaces alone counts as blank.
    CodeNameForm(AppContext& ctx, EditMode mode, qint64 record)
        : RecordForm(ctx, mode, QStringLiteral("Adjustment Types"), kFields),
          db_(ctx.session.db()) {
        setCheck("code", [this] {
            return text("code").trimmed().isEmpty() ? QStringLiteral("Code cannot be blank")
                                                    : QString();
        });
        setCheck("name", [this] {
            return text("name").trimmed().isEmpty() ? QStringLiteral("Name cannot be blank")
                                                    : QString();
        });
        // Called in this constructor's body and not in the base class's, where virtual calls would
        // not yet reach the overrides below and db_ would not be set.
        start(record);
    }

    int pendingCancelled = 0;
    // Stays set until a test clears it, so later saves fail as well.
    bool failNextStore = false;

  private:
    // The placeholder name is not blank, so it passes the name check. On a fresh record the code
    // is the only field that stops a save.
    void clearForNew() override {
        setText("code", QString());
        setText("name", QStringLiteral("*Change Me*"));
    }
    // A record that no longer exists leaves the fields as they are.
    void showRecord(qint64 record) override {
        Query q = db_.query(QStringLiteral("SELECT code, name FROM adjtype WHERE record=:r"),
                            {{":r", record}});
        if (!q.next())
            return;
        setText("code", q.text(0));
        setText("name", q.text(1));
    }
    // Returns the id of the stored row, new or existing. The forced failure inserts into a table
    // that does not exist, so the database error comes before adjtype is touched. The update
    // leaves out the code, which is fixed once the record has been added.
    qint64 store() override {
        if (failNextStore)
            db_.execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
        if (mode() == EditMode::Add) {
            db_.execute(QStringLiteral("INSERT INTO adjtype (code, name) VALUES (:c, :n)"),
                        {{":c", text("code")}, {":n", text("name")}});
            return db_.lastInsertId();
        }
        db_.execute(QStringLiteral("UPDATE adjtype SET name=:n WHERE record=:r"),
                    {{":n", text("name")}, {":r", current()}});
        return current();
    }
    void cancelPending() override { ++pendingCancelled; }

    // Borrowed from the session, which has to outlive the form.
    Database& db_;
};

class RecordFormTest : public UiFixture {
  protected:
    // Focus is put in the first field so that the tests start where an operator would.
    void open(EditMode mode, qint64 record = 0) {
        form_ = std::make_unique<CodeNameForm>(context(), mode, record);
        form_test::showForm(form_.get());
        form_->focusFirstField();
    }
    void retype(const char* name, const QString& text) {
        form_test::retype(form_.get(), name, text);
    }
    void save() { QTest::mouseClick(field<QPushButton>(form_.get(), "save"), Qt::LeftButton); }
    qint64 addRow(const QString& code, const QString& name) {
        db().execute(QStringLiteral("INSERT INTO adjtype (code, name) VALUES (:c, :n)"),
                     {{":c", code}, {":n", name}});
        return db().lastInsertId();
    }
    QString storedName(const QString& code) {
        return db()
            .scalar(QStringLiteral("SELECT name FROM adjtype WHERE code=:c"), {{":c", code}})
            .toString();
    }

    std::unique_ptr<CodeNameForm> form_;
};

// The caption counts the record being entered, not those stored, so it goes from 1 to 3 after two
// saves. The typed rent is raised to RENT in the field itself and is found under that key in the
// table.
TEST_F(RecordFormTest, AddModeStoresAndStartsAFreshRecordCountingThem) {
    open(EditMode::Add);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding Adjustment Types (Count: 1)"));
    retype("code", QStringLiteral("rent"));
    EXPECT_EQ(form_->text("code"), QStringLiteral("RENT"));
    retype("name", QStringLiteral("Rent adjustment"));
    save();
    retype("code", QStringLiteral("SVC"));
    retype("name", QStringLiteral("Service charge"));
    save();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding Adjustment Types (Count: 3)"));
    EXPECT_EQ(storedName(QStringLiteral("RENT")), QStringLiteral("Rent adjustment"));
    EXPECT_EQ(storedName(QStringLiteral("SVC")), QStringLiteral("Service charge"));
    EXPECT_EQ(form_->text("code"), QString());
    EXPECT_EQ(QApplication::focusWidget(), field<QWidget>(form_.get(), "code"));
    EXPECT_GT(form_->lastSaved(), 0);
}

TEST_F(RecordFormTest, LeavingMarksTheFieldAndSaveRechecksFieldsNeverLeft) {
    open(EditMode::Add);
    auto* saveButton = field<QPushButton>(form_.get(), "save");
    retype("code", QStringLiteral("DEP"));
    // Retyping also leaves the field, so the name check has run and Save is disabled by the time
    // this returns.
    retype("name", QString());
    EXPECT_TRUE(form_->marker().isMarked(form_->widget("name")));
    EXPECT_EQ(form_->widget("name")->toolTip(), QStringLiteral("Name cannot be blank"));
    EXPECT_FALSE(saveButton->isEnabled());
    retype("name", QStringLiteral("Deposit"));
    EXPECT_TRUE(saveButton->isEnabled());

    // The code of the next record is never entered: Save finds it blank,
    // marks it, moves there and stores nothing more.
    save();
    // Moving the focus this way runs no check on the blank code, so the code is still unmarked and
    // Save is still enabled.
    form_->moveFocus(form_->widget("name"));
    // click() triggers the button without moving the focus, so it is Save itself that discovers
    // the blank code. The table keeps the single row DEP.
    saveButton->click();
    EXPECT_TRUE(form_->marker().isMarked(form_->widget("code")));
    EXPECT_EQ(QApplication::focusWidget(), form_->widget("code"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM adjtype")).toInt(), 1);
}

// The code is blank and would be marked if the operator left it. A move made by the form must not
// count as leaving, or fields would be marked before anyone had used them.
TEST_F(RecordFormTest, FocusMovedByTheFormRunsNoLeaveCheck) {
    open(EditMode::Add);
    form_->moveFocus(form_->widget("name"));
    EXPECT_FALSE(form_->marker().isMarked(form_->widget("code")));
    QTest::mouseClick(field<QPushButton>(form_.get(), "cancel"), Qt::LeftButton);
    EXPECT_FALSE(form_->marker().isMarked(form_->widget("name")));
}

// The code can be edited only while adding, so here it is read-only. Unlike add mode, which goes
// on to a fresh record, a save in change mode closes the form as accepted.
TEST_F(RecordFormTest, ChangeModeKeepsTheKeyAndClosesOnSave) {
    const qint64 record = addRow(QStringLiteral("RENT"), QStringLiteral("Rent"));
    open(EditMode::Change, record);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Changing Adjustment Types"));
    EXPECT_TRUE(field<QLineEdit>(form_.get(), "code")->isReadOnly());
    retype("name", QStringLiteral("Rent review"));
    save();
    EXPECT_EQ(form_->result(), QDialog::Accepted);
    EXPECT_EQ(storedName(QStringLiteral("RENT")), QStringLiteral("Rent review"));
}

TEST_F(RecordFormTest, DisplayModeMovesAlongTheListWithFieldsDisabled) {
    const qint64 a = addRow(QStringLiteral("A"), QStringLiteral("First"));
    const qint64 b = addRow(QStringLiteral("B"), QStringLiteral("Second"));
    const qint64 c = addRow(QStringLiteral("C"), QStringLiteral("Third"));
    open(EditMode::Display, b);
    // The form opened on the middle record, so there is a neighbour on both sides. Next leads to
    // C, the end of the list, where that button goes dead; first leads to A, where the button
    // before next goes dead.
    form_->setNavigation({a, b, c});
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Displaying Adjustment Types"));
    EXPECT_FALSE(field<QPushButton>(form_.get(), "save")->isVisible());
    EXPECT_EQ(field<QPushButton>(form_.get(), "cancel")->text(), QStringLiteral("Close"));
    EXPECT_FALSE(form_->widget("name")->isEnabled());

    auto buttons = field<QWidget>(form_.get(), "navigator")->findChildren<QToolButton*>();
    // The buttons are reached by position below, so a different number has to stop the test here.
    ASSERT_EQ(buttons.size(), 4);
    QTest::mouseClick(buttons[2], Qt::LeftButton);  // next
    EXPECT_EQ(form_->text("name"), QStringLiteral("Third"));
    EXPECT_FALSE(buttons[2]->isEnabled());
    QTest::mouseClick(buttons[0], Qt::LeftButton);  // first
    EXPECT_EQ(form_->text("name"), QStringLiteral("First"));
    EXPECT_FALSE(buttons[1]->isEnabled());
    // Nothing can be pending in display mode, so closing must not call cancelPending.
    form_->reject();
    EXPECT_EQ(form_->pendingCancelled, 0);
}

// Escape in add mode has to call cancelPending exactly once and leave the table empty, though a
// code had been typed.
TEST_F(RecordFormTest, ClosingDropsWhatWasNotSaved) {
    open(EditMode::Add);
    retype("code", QStringLiteral("X"));
    QTest::keyClick(form_->widget("name"), Qt::Key_Escape);
    EXPECT_EQ(form_->pendingCancelled, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM adjtype")).toInt(), 0);
}

// The operator sees one message without SQL, while the callback gets the failed statement in its
// detail. The form stays open and the caption still counts 1, so a failed store does not move on
// to the next record.
TEST_F(RecordFormTest, StoreErrorBecomesAPlainMessageAndTheStatementGoesToTheReport) {
    QStringList reported;
    // Message and detail are appended in turn, so a single error gives two entries and the detail
    // is entry 1.
    context().reportError = [&](const QString& message, const QString& detail) {
        reported << message << detail;
    };
    open(EditMode::Add);
    form_->failNextStore = true;
    retype("code", QStringLiteral("X"));
    retype("name", QStringLiteral("Y"));
    save();
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(messages().shown[0].kind, MessageKind::Error);
    EXPECT_FALSE(messages().last().contains(QStringLiteral("INSERT")))
        << messages().last().toStdString();
    ASSERT_EQ(reported.size(), 2);
    EXPECT_TRUE(reported[1].contains(QStringLiteral("no_such_table"))) << reported[1].toStdString();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding Adjustment Types (Count: 1)"));
}

// The list number passed on is the lookup value of the code field, and the typed r arrives as R
// because it is raised to upper case first. The chosen code replaces the typed text and, being
// valid, leaves the focus in the field.
TEST_F(RecordFormTest, F2OffersThePickListAndChecksTheChosenCode) {
    int asked = 0;
    // Stands in for the pick list and returns at once, so no dialog opens. The counter shows that
    // one key press asks once.
    context().pickCode = [&](int list, const QString& start, QWidget*) -> std::optional<QString> {
        ++asked;
        EXPECT_EQ(list, 9800025);
        EXPECT_EQ(start, QStringLiteral("R"));
        return QStringLiteral("RENT");
    };
    open(EditMode::Add);
    auto* code = form_->widget("code");
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("r"));
    QTest::keyClick(code, Qt::Key_F2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form_->text("code"), QStringLiteral("RENT"));
    EXPECT_EQ(QApplication::focusWidget(), code);
}

}  // namespace
