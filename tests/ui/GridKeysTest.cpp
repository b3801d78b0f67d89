/*
 * Sends keys and mouse clicks to a read-only grid and checks which actions ran by the words they
 * append to ran_. The grid shows its rows sorted, so a row's place on the screen differs from its
 * number in the model; currentModelRow and setCurrentModelRow work with model numbers.
 */
#include "tests/QtPrinters.h"
#include "tests/ui/FormTest.h"
#include "ui/GridKeys.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/RowTableModel.h"

#include <gtest/gtest.h>
#include <QTableView>
#include <QTest>

namespace {

// A grid of three names with Enter and Delete wired, and no Escape action.
class GridKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model_.setRows({QStringLiteral("Cyan"), QStringLiteral("Amber"), QStringLiteral("Blue")});
        setUpReadOnlyGrid(&grid_);
        setSortedModel(&grid_, &model_);
        setGridKeys(&grid_, {.enter = [this] { ran_ << QStringLiteral("enter"); },
                             .remove = [this] { ran_ << QStringLiteral("remove"); }});
        form_test::showForm(&grid_);
        grid_.setFocus();
        // The index has to come from the model the grid shows, which is the sorted one and not
        // model_ itself.
        grid_.setCurrentIndex(grid_.model()->index(0, 0));
    }

    // Declared before the grid, so the view is destroyed first.
    RowTableModel<QString> model_{{{QStringLiteral("Name"), [](const QString& s) { return s; }}}};
    QTableView grid_;
    QStringList ran_;
};

TEST_F(GridKeysTest, PlainKeysRunTheirActionsAndTheRestAreLeftToTheGrid) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList ran;
    };
    // Shift or Ctrl turns a wired key into one that runs nothing, while the keypad modifier that
    // comes with Enter is accepted. Escape has no action to run.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, {"enter"}},
        {Qt::Key_Enter, Qt::KeypadModifier, {"enter"}},
        {Qt::Key_Delete, Qt::NoModifier, {"remove"}},
        {Qt::Key_Delete, Qt::ShiftModifier, {}},
        {Qt::Key_Return, Qt::ControlModifier, {}},
        {Qt::Key_Escape, Qt::NoModifier, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        ran_.clear();
        QTest::keyClick(&grid_, c.key, c.modifiers);
        EXPECT_EQ(ran_, c.ran);
    }
    const QRect cell = grid_.visualRect(grid_.currentIndex());
    ran_.clear();
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid_.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(ran_, QStringList{"enter"});
}

// A panel sets its actions one by one: each call replaces the grid's keys, so
// a key never runs an earlier action as well, nor runs twice.
TEST_F(GridKeysTest, SettingTheKeysAgainReplacesThem) {
    setGridKeys(&grid_, {.enter = [this] { ran_ << QStringLiteral("new enter"); },
                         .insert = [this] { ran_ << QStringLiteral("insert"); }});
    QTest::keyClick(&grid_, Qt::Key_Return);
    QTest::keyClick(&grid_, Qt::Key_Insert);
    // Delete was wired in SetUp but is missing from the second call, so it runs nothing now.
    QTest::keyClick(&grid_, Qt::Key_Delete);
    EXPECT_EQ(ran_, (QStringList{"new enter", "insert"}));
}

TEST_F(GridKeysTest, SortingKeepsTheCurrentRowAndTypingSearchesTheSortedColumn) {
    EXPECT_EQ(currentModelRow(&grid_), 1);  // sorted by name, Amber is on top
    // Model row 0 is Cyan, at the bottom in ascending order and on top in descending order. The
    // current row must follow the name, not the place.
    setCurrentModelRow(&grid_, 0);
    grid_.sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(currentModelRow(&grid_), 0);
    EXPECT_EQ(grid_.currentIndex().data().toString(), QStringLiteral("Cyan"));
    // The typed letters find Blue, model row 2.
    QTest::keyClicks(&grid_, QStringLiteral("bl"));
    EXPECT_EQ(currentModelRow(&grid_), 2);
    // There is no row 7, so the grid is left without a current row, which reads as -1.
    setCurrentModelRow(&grid_, 7);
    EXPECT_EQ(currentModelRow(&grid_), -1);
}

}  // namespace
