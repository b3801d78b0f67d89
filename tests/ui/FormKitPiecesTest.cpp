/*
 * Builds one small form from a table of field definitions and drives it by keys and mouse to check
 * tab order, grid validation and list actions. The form notes what ran in gridChecks, saves and
 * actions, and the tests read the effect of a key or click from these. The fixture makes a new
 * form for each test once the base set-up has run, as the form needs its context, and shows it as
 * the active window so that focus moves can be observed.
 */
#include "tests/ui/FormTest.h"
#include "tests/ui/UiFixture.h"
#include "ui/FieldForm.h"
#include "ui/FieldMarker.h"
#include "ui/ListPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <stdexcept>

namespace {

// A form of the kit's three compound pieces: a row of two fields, a grid
// edited in place whose every cell must be filled, and a list with a button.
class PiecesForm : public FieldForm {
  public:
    static constexpr FieldDef kFields[] = {
        {.name = "from", .label = "&From:", .width = 8},
        {.name = "to", .label = "&To:", .width = 8, .sameRow = true},
        {.name = "lines", .label = "&Lines:", .kind = FieldKind::Grid},
        {.name = "note", .label = "&Note:", .width = 20},
        {.name = "items", .label = "", .kind = FieldKind::List},
    };

    // The base constructor makes the widgets before the two models exist, so the models can be
    // attached only in this body.
    explicit PiecesForm(AppContext& ctx) : FieldForm(ctx, kFields) {
        lines.setRowCount(2);
        lines.setColumnCount(2);
        // Every cell gets an item, because item() returns null for a cell without one and the
        // check below reads the text of each.
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c)
                lines.setItem(r, c, new QStandardItem(QStringLiteral("x")));
        }
        widgetAs<QTableView>("lines")->setModel(&lines);
        // The check returns the reason for the mark, or an empty string when the grid is valid. It
        // stops at the first empty cell, and the counter shows a test when the form asked for it.
        setCheck("lines", [this] {
            ++gridChecks;
            for (int r = 0; r < lines.rowCount(); ++r) {
                for (int c = 0; c < lines.columnCount(); ++c) {
                    if (lines.item(r, c)->text().isEmpty())
                        return QStringLiteral("Every cell must be filled");
                }
            }
            return QString();
        });
        items.setRowCount(3);
        items.setColumnCount(1);
        ListPanel* panel = list();
        panel->setModel(&items);
        panel->setAddAction([this] { actions << QStringLiteral("add"); });
        panel->setChangeAction([this] { actions << QStringLiteral("change"); });
        // Throws so that a test can see how the panel handles an action that fails.
        panel->setDeleteAction([] { throw std::runtime_error("Item cannot be deleted"); });
        panel->addButton(QStringLiteral("&Renumber"), "renumber",
                         [this] { actions << QStringLiteral("renumber"); });
    }

    ListPanel* list() const { return widgetAs<ListPanel>("items"); }
    QTableView* grid() const { return widgetAs<QTableView>("lines"); }

    QStandardItemModel lines;
    QStandardItemModel items;
    int gridChecks = 0;
    int saves = 0;
    QStringList actions;

  protected:
    void save() override { ++saves; }
};

class FormKitPiecesTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        form_ = std::make_unique<PiecesForm>(context());
        form_test::showForm(form_.get());
    }

    std::unique_ptr<PiecesForm> form_;
};

TEST_F(FormKitPiecesTest, FieldsOfOneRowShareItAndKeepTheTabOrder) {
    QWidget* from = form_->widget("from");
    QWidget* to = form_->widget("to");
    EXPECT_EQ(from->geometry().center().y(), to->geometry().center().y());
    EXPECT_LT(from->geometry().right(), to->geometry().left());
    // The caption is found by its text, ampersand included. Its buddy is the widget that gets the
    // focus on Alt+T.
    QLabel* caption = nullptr;
    for (QLabel* label : form_->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("&To:"))
            caption = label;
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->buddy(), to);

    // Tab walks the row, then the grid as one stop, then the next row.
    const QWidget* walk[] = {to, form_->grid(), form_->widget("note"), form_->list()->grid()};
    from->setFocus();
    for (const QWidget* next : walk) {
        // The key goes to whichever widget has the focus now, so each step starts where the last
        // Tab landed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << QApplication::focusWidget()->objectName().toStdString() << " instead of "
            << next->objectName().toStdString();
    }
}

TEST_F(FormKitPiecesTest, AGridIsCheckedOnLeavingItAndOnSaveNotBetweenItsCells) {
    QTableView* grid = form_->grid();
    grid->setFocus();
    grid->setCurrentIndex(form_->lines.index(0, 1));
    // F2 opens the cell's editor, a child of the grid that takes the focus. The keys that follow
    // are sent to it, so the test stops if the focus is not inside the grid.
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(grid->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits an editor's value through a queued call.
    QCoreApplication::processEvents();
    EXPECT_EQ(form_->lines.item(0, 1)->text(), QString());
    // The focus went from grid to editor and back, which must not count as leaving the field: the
    // cell is already empty, yet no check has run.
    EXPECT_EQ(form_->gridChecks, 0);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form_->widget("note"));
    EXPECT_EQ(form_->gridChecks, 1);
    EXPECT_EQ(form_->marker().reason(grid), QStringLiteral("Every cell must be filled"));
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_FALSE(form_->saveButton()->isEnabled());

    // The first fault is mended and its mark cleared by hand, which enables the save button again;
    // click() does nothing on a disabled one. Then another cell is emptied without leaving the
    // grid, so only a check made by the save itself can find it. The save must stop, mark the grid
    // and take the focus back to it.
    form_->lines.item(0, 1)->setText(QStringLiteral("y"));
    form_->marker().clear(grid);
    form_->lines.item(1, 0)->setText(QString());
    form_->saveButton()->click();
    EXPECT_EQ(form_->saves, 0);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_TRUE(form_->marker().isMarked(grid));

    form_->lines.item(1, 0)->setText(QStringLiteral("z"));
    // Changing the model does not clear the mark. The check has to run again before the button can
    // be clicked.
    form_->checkField("lines");
    form_->saveButton()->click();
    EXPECT_EQ(form_->saves, 1);
}

TEST_F(FormKitPiecesTest, AListRunsItsKeysAndButtonsGuarded) {
    QTableView* grid = form_->list()->grid();
    EXPECT_EQ(grid->objectName(), QStringLiteral("itemsGrid"));
    // With edit triggers off, Return and a double click are free to run the change action instead
    // of opening a cell editor.
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    grid->setFocus();
    form_->list()->setCurrentRow(1);
    EXPECT_EQ(form_->list()->currentRow(), 1);

    const struct {
        Qt::Key key;
        const char* action;
    } keys[] = {{Qt::Key_Insert, "add"}, {Qt::Key_Return, "change"}, {Qt::Key_Enter, "change"}};
    for (const auto& k : keys) {
        form_->actions.clear();
        QTest::keyClick(grid, k.key);
        EXPECT_EQ(form_->actions, QStringList{QString::fromLatin1(k.action)}) << k.action;
    }
    form_->actions.clear();
    const QPoint cell = grid->visualRect(form_->items.index(0, 0)).center();
    // Mouse events go to the viewport, the part of an item view that receives them. One "change"
    // after a click and a double click shows that the plain click runs nothing and the double
    // click acts once.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(form_->actions, QStringList{QStringLiteral("change")});

    QTest::mouseClick(form_test::field<QPushButton>(form_.get(), "renumber"), Qt::LeftButton);
    EXPECT_EQ(form_->actions.last(), QStringLiteral("renumber"));

    // The delete action throws. Its text must arrive as a message, with the form still open.
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(messages().last(), QStringLiteral("Item cannot be deleted"));
    EXPECT_TRUE(form_->isVisible());
}

}  // namespace
