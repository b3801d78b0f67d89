/*
 * Drives the module access dialog through real key presses and clicks, then compares what the tree
 * shows with what the mnmodcod table holds. SetUp hooks the status text, builds and shows the
 * dialog and finds its tree. A test then reaches a module's cell with accessCell and reads the
 * saved value back with level, so a change that stayed in the view alone would be noticed.
 * Refreshing brings in descriptions from mdaccess and must leave the edited levels alone.
 */
#include "UiFixture.h"
#include "security/ui/ModuleAccessDialog.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>

// The dialog in property-accounting mode, whose first group is CLIENTS.
class ModuleAccessDialogTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Hooked before the dialog is built, so texts are collected from its first moment on.
        context().setStatusText = [this](const QString& text) { statusTexts_ << text; };
        dialog_ = std::make_unique<ModuleAccessDialog>(context());
        dialog_->show();
        QApplication::setActiveWindow(dialog_.get());
        tree_ = dialog_->findChild<QTreeView*>(QStringLiteral("modules"));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use tree_
        // without checking it.
        ASSERT_NE(tree_, nullptr);
    }

    // The "Access" cell of a module, found by its description.
    QModelIndex accessCell(const QString& module) {
        // The description is read from the store on each call, so a module is still found after a
        // refresh has renamed it.
        const QString description =
            db().scalar("SELECT moddesc FROM mnmodcod WHERE module=:m", {{":m", module}})
                .toString();
        QAbstractItemModel* model = tree_->model();
        for (int group = 0; group < model->rowCount(); ++group) {
            const QModelIndex parent = model->index(group, 0);
            for (int row = 0; row < model->rowCount(parent); ++row) {
                if (model->index(row, 0, parent).data().toString() == description) {
                    return model->index(row, 1, parent);
                }
            }
        }
        // No row matched: the index is invalid, and callers assert isValid() before using it.
        return {};
    }

    int level(const QString& module) {
        return db()
            .scalar("SELECT modaccess FROM mnmodcod WHERE module=:m", {{":m", module}})
            .toInt();
    }

    QStringList statusTexts_;
    // Declared after statusTexts_ and therefore destroyed before it, while the list its status
    // hook appends to still exists.
    std::unique_ptr<ModuleAccessDialog> dialog_;
    QTreeView* tree_ = nullptr;
};

TEST_F(ModuleAccessDialogTest, OpensWithEveryGroupExpandedUnderItsHeading) {
    QAbstractItemModel* model = tree_->model();
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Manage Module Access Levels"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Module Name"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Access"));
    ASSERT_EQ(model->rowCount(), 6);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("CLIENTS"));
    for (int group = 0; group < model->rowCount(); ++group) {
        EXPECT_TRUE(tree_->isExpanded(model->index(group, 0))) << group;
    }
    // Column 0 holds the module's name, which must not be editable even on a module row.
    EXPECT_FALSE(model->flags(model->index(0, 0, model->index(0, 0))) & Qt::ItemIsEditable);

    const QList<QAction*> menu = tree_->actions();
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0]->text(), QStringLiteral("&Expand All Nodes"));
    EXPECT_EQ(menu[1]->text(), QStringLiteral("&Collapse All Nodes"));
    // The groups start expanded, so collapsing comes first; otherwise expanding would have nothing
    // to prove. The last group, index 5 of 6, shows that expanding goes beyond the first.
    menu[1]->trigger();
    EXPECT_FALSE(tree_->isExpanded(model->index(0, 0)));
    menu[0]->trigger();
    EXPECT_TRUE(tree_->isExpanded(model->index(5, 0)));
}

TEST_F(ModuleAccessDialogTest, ALevelEditedInPlaceIsSavedAndSurvivesARefresh) {
    // Checks the model's signals and indexes during the edit and the refresh below, and aborts the
    // run on the first breach.
    QAbstractItemModelTester tester(tree_->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex cell = accessCell(QStringLiteral("1000200"));
    ASSERT_TRUE(cell.isValid());
    tree_->setFocus();
    tree_->setCurrentIndex(cell);
    QTest::keyClick(tree_, Qt::Key_F2);
    // The spin box exists only while the cell is being edited, so it can be looked up only after
    // F2.
    auto* editor = tree_->findChild<QSpinBox*>(QStringLiteral("accessEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->minimum(), 0);
    EXPECT_EQ(editor->maximum(), 9);
    // The typed digit must replace the old level: added to an old 5 it would make 25 or 52, beyond
    // the maximum of 9.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits an editor's value through a queued call.
    QCoreApplication::processEvents();
    EXPECT_EQ(level(QStringLiteral("1000200")), 2);
    EXPECT_EQ(cell.data().toInt(), 2);

    // Changes the source of the description behind the dialog's back; the refresh must take over
    // the new name and keep the level of 2.
    db().execute("UPDATE mdaccess SET moddesc='Print the clients' WHERE module='1000200'");
    QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("refresh")), Qt::LeftButton);

    EXPECT_EQ(level(QStringLiteral("1000200")), 2);
    // The cell is looked up again because an index taken before the refresh may no longer be
    // valid.
    const QModelIndex refreshed = accessCell(QStringLiteral("1000200"));
    ASSERT_TRUE(refreshed.isValid());
    EXPECT_EQ(refreshed.siblingAtColumn(0).data().toString(), QStringLiteral("Print the clients"));
    EXPECT_EQ(refreshed.data().toInt(), 2);
    EXPECT_TRUE(tree_->isExpanded(tree_->model()->index(0, 0)));
    EXPECT_TRUE(dialog_->isEnabled());
    // Comparing the whole list also shows that the edit above posted no status text; the closing
    // empty string clears the message.
    EXPECT_EQ(statusTexts_, QStringList({QStringLiteral("Updating module names..."), QString()}));
    EXPECT_EQ(dialog_->findChild<QLabel*>(QStringLiteral("status"))->text(), QString());
}

TEST_F(ModuleAccessDialogTest, AFailedRefreshIsReportedAndTheWindowRestored) {
    // With its source table gone the refresh must fail. The name is put back afterwards because
    // the last check reads mdaccess.
    db().execute("alter table mdaccess rename to mdaccess_away");
    dialog_->refresh();
    db().execute("alter table mdaccess_away rename to mdaccess");

    ASSERT_EQ(messages().texts().size(), 1);
    EXPECT_TRUE(dialog_->isEnabled());
    EXPECT_EQ(statusTexts_.last(), QString());
    // Equal counts show that the failed refresh did not leave mnmodcod empty or half filled.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM mnmodcod").toInt(),
              db().scalar("SELECT count(*) FROM mdaccess WHERE proc<>0").toInt());
}
