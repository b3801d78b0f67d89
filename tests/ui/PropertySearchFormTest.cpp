/*
 * Tests the property search form, where a typed SQL condition marks the matching properties in
 * their found column and named conditions can be kept in srchcmd. The fixture stores four
 * properties with known room counts, and tests fill the form, click its buttons and read the marks
 * or the saved scripts back from the database. Refused, failed and cancelled searches are checked
 * for the marks they leave as well as for their messages. Help is a modal dialog, so it is
 * inspected from a callback while its button click is still in progress.
 */
#include "data/TableServices.h"
#include "masters/PropertySearch.h"
#include "masters/ui/PropertySearchForm.h"
#include "masters/ui/PropertySearchHelp.h"
#include "tests/core/RowText.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/UiFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

using form_test::field;

class PropertySearchFormTest : public UiFixture {
  protected:
    // The room counts are 6, 7, 8 and 2, so a search for rooms>5 finds P1, P2 and P3 and leaves P4
    // out.
    void SetUp() override {
        UiFixture::SetUp();
        for (const auto& [code, rooms] :
             {std::pair{"P1", 6}, std::pair{"P2", 7}, std::pair{"P3", 8}, std::pair{"P4", 2}}) {
            db().execute(QStringLiteral("INSERT INTO property (code, rooms) VALUES (:c, :r)"),
                         {{":c", QString::fromLatin1(code)}, {":r", rooms}});
        }
    }
    void open() {
        form_ = std::make_unique<PropertySearchForm>(context());
        form_test::showForm(form_.get());
    }
    // Sets both texts directly, without keystrokes. An empty name is fine for a search but not for
    // an update, as the tests below show.
    void type(const QString& name, const QString& command) {
        field<QLineEdit>(form_.get(), "name")->setText(name);
        field<QPlainTextEdit>(form_.get(), "command")->setPlainText(command);
    }
    void click(const char* button) {
        QTest::mouseClick(field<QPushButton>(form_.get(), button), Qt::LeftButton);
    }
    // Codes come sorted and joined with commas, so one string comparison covers the whole set. No
    // marked property gives an empty string.
    QString marked() {
        return joined(db(), "SELECT code FROM property WHERE found<>0 ORDER BY code");
    }
    // A name that is not saved gives an empty string, which the rename test uses to show that the
    // old name is gone.
    QString script(const QString& name) {
        return db()
            .scalar(QStringLiteral("SELECT script FROM srchcmd WHERE name=:n"), {{":n", name}})
            .toString();
    }
    QListWidget* list() { return field<QListWidget>(form_.get(), "scripts"); }

    std::unique_ptr<PropertySearchForm> form_;
};

TEST_F(PropertySearchFormTest, ConditionMarksItsMatchesAndABadOneMarksNothing) {
    open();
    type(QString(), QStringLiteral("rooms>5"));
    click("search");
    EXPECT_EQ(marked(), QStringLiteral("P1,P2,P3"));
    EXPECT_EQ(messages().last(), QStringLiteral("3 properties found that match your criteria"));
    EXPECT_EQ(field<QLabel>(form_.get(), "status")->text(), QStringLiteral("Ready"));
    EXPECT_TRUE(field<QPushButton>(form_.get(), "search")->isEnabled());

    const char* refused[] = {
        "rooms>",                                      // syntax error
        "rooms>5; DELETE FROM property",               // a second statement
        "rooms>5 AND (SELECT count(*) FROM account)",  // another table
        "code IN (SELECT name FROM client)",           // another table
        "load_extension('evil') IS NULL",              // a refused function
    };
    for (const char* condition : refused) {
        SCOPED_TRACE(condition);
        // All properties are marked beforehand, so an empty result proves that the failed search
        // cleared the old marks and not merely that it set none.
        db().execute(QStringLiteral("UPDATE property SET found=1"));
        // Messages of the previous round are dropped, so the count of one below belongs to this
        // condition.
        messages().shown.clear();
        type(QString(), QString::fromLatin1(condition));
        click("search");
        EXPECT_EQ(marked(), QString());
        ASSERT_EQ(messages().shown.size(), 1u);
        EXPECT_EQ(messages().shown[0].kind, MessageKind::Warning);
        EXPECT_EQ(messages().shown[0].text, property_search::kSearchFailed);
    }
    // All four rows are still there, so the DELETE after the semicolon did not run.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM property")).toInt(), 4);
}

TEST_F(PropertySearchFormTest, CancelStopsARunningSearchAndTheFormIsUsableAgain) {
    open();
    auto* cancel = field<QPushButton>(form_.get(), "cancel");
    EXPECT_FALSE(cancel->isEnabled());
    db().execute(QStringLiteral("UPDATE property SET found=1"));
    // Ten copies of the four properties joined: a million rows for each property.
    type(QString(), QStringLiteral("exists (select 1 from propsearch a, propsearch b, propsearch "
                                   "c, propsearch d, propsearch e, propsearch f, propsearch g, "
                                   "propsearch h, propsearch i, propsearch j where "
                                   "a.rooms+b.rooms+c.rooms+d.rooms+e.rooms+f.rooms+g.rooms+"
                                   "h.rooms+i.rooms+j.rooms < 0)"));
    bool enabledWhileRunning = false;
    // A zero timer fires when events are next processed, which here happens inside the running
    // search. It must be set before the click, since click("search") returns only when the search
    // has ended.
    QTimer::singleShot(0, form_.get(), [&] {
        enabledWhileRunning = cancel->isEnabled();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    click("search");
    EXPECT_TRUE(enabledWhileRunning);
    EXPECT_EQ(messages().last(), property_search::kCancelled);
    // The marks set before the search are gone too, so a cancelled search leaves no mixture of old
    // and new results.
    EXPECT_EQ(marked(), QString());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(field<QPushButton>(form_.get(), "search")->isEnabled());
    EXPECT_TRUE(field<QPlainTextEdit>(form_.get(), "command")->isEnabled());
}

TEST_F(PropertySearchFormTest, SavedSearchesAreAddedAndUpdated) {
    open();
    // The table comes with saved searches of its own, so later counts are compared with this
    // number and not with a fixed one.
    const int seeded = list()->count();
    ASSERT_GT(seeded, 0);
    EXPECT_EQ(field<QLineEdit>(form_.get(), "name")->text(), list()->item(0)->text());

    type(QStringLiteral("Big houses"), QStringLiteral("rooms>7"));
    click("add");
    EXPECT_EQ(list()->count(), seeded + 1);
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("Big houses"));
    EXPECT_EQ(script(QStringLiteral("Big houses")), QStringLiteral("rooms>7"));
    // The name and command are still in the fields, so a second Add meets the name it has just
    // stored.
    click("add");
    EXPECT_EQ(messages().last(), QStringLiteral("Duplicate name found"));

    // Update changes the selected search, name included. The count stays the same and Big houses
    // no longer has a script, so it was renamed and not copied.
    type(QStringLiteral("Very big houses"), QStringLiteral("rooms>8"));
    click("update");
    EXPECT_EQ(list()->count(), seeded + 1);
    EXPECT_EQ(script(QStringLiteral("Very big houses")), QStringLiteral("rooms>8"));
    EXPECT_EQ(script(QStringLiteral("Big houses")), QString());
    type(QString(), QStringLiteral("rooms>8"));
    click("update");
    EXPECT_EQ(messages().last(), QStringLiteral("Name cannot be blank"));
}

// With an empty list the form offers a default name and condition, and Update has no selected row
// to change, so it inserts one. Deleting that row with the key asks first, which is why the Yes is
// queued before the key press.
TEST_F(PropertySearchFormTest, UpdateWithNoSavedSearchAddsOne) {
    // Held open, the emptied table is not seeded again when the form opens it.
    TableUse held(session().tables(), QStringLiteral("srchcmd"));
    db().execute(QStringLiteral("DELETE FROM srchcmd"));
    open();
    EXPECT_EQ(field<QLineEdit>(form_.get(), "name")->text(), QStringLiteral("New Name"));
    EXPECT_EQ(field<QPlainTextEdit>(form_.get(), "command")->toPlainText(),
              QStringLiteral("rooms>5"));
    click("update");
    EXPECT_EQ(list()->count(), 1);
    EXPECT_EQ(script(QStringLiteral("New Name")), QStringLiteral("rooms>5"));

    messages().answer(Answer::Yes);
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM srchcmd")).toInt(), 0);
}

// The grid must show as many rows as srchfld holds. The count is read before the dialog opens, and
// the final check that it is above zero keeps two empty sides from passing as equal.
TEST_F(PropertySearchFormTest, HelpListsTheSearchFields) {
    open();
    const int fields = db().scalar(QStringLiteral("SELECT count(*) FROM srchfld")).toInt();
    form_test::ModalAnswerer answer([&](QDialog* dialog) {
        // The callback may be handed a dialog of another class, for which the cast gives null and
        // the checks are skipped.
        auto* help = qobject_cast<PropertySearchHelp*>(dialog);
        if (!help)
            return;
        EXPECT_EQ(help->windowTitle(), QStringLiteral("Help For Property Search"));
        EXPECT_EQ(help->grid()->model()->rowCount(), fields);
        EXPECT_EQ(help->grid()->model()->headerData(2, Qt::Horizontal).toString(),
                  QStringLiteral("Examples"));
        EXPECT_TRUE(field<QLabel>(help, "intro")
                        ->text()
                        .startsWith(QStringLiteral(
                            "You can perform searches based on one or more fields")));
        // Closing the dialog ends its modal loop and lets the click on Help return.
        help->accept();
    });
    click("help");
    EXPECT_GT(fields, 0);
}

}  // namespace
