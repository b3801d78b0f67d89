/*
 * Checks the small parts that forms are built from by sending key events to real widgets:
 * overwriting line edits, Enter as a step to the next field, leave checks, mode captions and
 * upper-case input. Tests that follow the focus first show their window and make it active, as the
 * focus widget is only known for an active window. Insert mode is shared by the line edits, so a
 * test that turns it on has to turn it off again.
 */
#include "ui/EnterNavigation.h"
#include "ui/FieldEvents.h"
#include "ui/ModeCaption.h"
#include "ui/OverwriteLineEdit.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

TEST(FormKit, TypingOverwritesUnlessInsertIsOn) {
    OverwriteLineEdit edit;
    edit.setText(QStringLiteral("ABCD"));
    // The cursor stands after A, so x and y replace B and C, and ABCD becomes AxyD.
    edit.setCursorPosition(1);
    QTest::keyClicks(&edit, QStringLiteral("xy"));
    EXPECT_EQ(edit.text(), QStringLiteral("AxyD"));

    QTest::keyClick(&edit, Qt::Key_Insert);
    // With insert on, z goes in at position 3 and pushes D along instead of replacing it.
    QTest::keyClicks(&edit, QStringLiteral("z"));
    EXPECT_EQ(edit.text(), QStringLiteral("AxyzD"));
    // Back to overwriting, since the mode would otherwise carry over into the tests that follow.
    QTest::keyClick(&edit, Qt::Key_Insert);
    EXPECT_FALSE(OverwriteLineEdit::insertMode());

    edit.setUpperCase(true);
    // At position 5 the cursor is at the end, so there is nothing to overwrite and the letter is
    // appended. Only the new letter is raised; the x, y and z already there stay small.
    edit.setCursorPosition(5);
    QTest::keyClicks(&edit, QStringLiteral("q"));
    EXPECT_EQ(edit.text(), QStringLiteral("AxyzDQ"));
}

TEST(FormKit, EnterMovesOnAndRunsTheLeaveCheckButNotInMemos) {
    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new OverwriteLineEdit(&form);
    auto* memo = new QPlainTextEdit(&form);
    auto* last = new OverwriteLineEdit(&form);
    layout->addWidget(first);
    layout->addWidget(memo);
    layout->addWidget(last);
    installEnterNavigation(&form);
    int leaves = 0;
    onLeave(first, [&] { ++leaves; });
    form.show();
    QApplication::setActiveWindow(&form);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    // Exactly one leave: the move to the memo runs the check, and the key itself must not run it
    // again.
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
}

TEST(FormKit, ModeCaptions) {
    // The count appears only in the call that passes one; the two calls without it give the plain
    // caption.
    EXPECT_EQ(modeCaption(EditMode::Add, QStringLiteral("To-Do Items"), 3),
              QStringLiteral("Adding To-Do Items (Count: 3)"));
    EXPECT_EQ(modeCaption(EditMode::Change, QStringLiteral("Clients")),
              QStringLiteral("Changing Clients"));
    EXPECT_EQ(modeCaption(EditMode::Display, QStringLiteral("Clients")),
              QStringLiteral("Displaying Clients"));
}

// Enter from each kind of widget: fields hand the focus on, a focused button
// is pressed, a memo keeps its new line, and nothing toggles a check box.
TEST(FormKit, EnterFromEveryKindOfField) {
    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    auto* line = new OverwriteLineEdit(&form);
    auto* check = new QCheckBox(QStringLiteral("&Archived"), &form);
    auto* spin = new QSpinBox(&form);
    auto* combo = new QComboBox(&form);
    combo->addItems({QStringLiteral("One"), QStringLiteral("Two")});
    auto* last = new OverwriteLineEdit(&form);
    auto* save = new QPushButton(QStringLiteral("Sa&ve"), &form);
    int saves = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++saves; });
    for (QWidget* w : std::initializer_list<QWidget*>{line, check, spin, combo, last, save})
        layout->addWidget(w);
    installEnterNavigation(&form);
    form.show();
    QApplication::setActiveWindow(&form);

    struct Case {
        const char* what;
        QWidget* focused;
        QWidget* expectedFocus;
        int expectedSaves;
    };
    // Each widget hands the focus to the one in the next row. The save button keeps it and is
    // clicked, which takes saves from 0 to 1. As saves is a running total, its row has to come
    // last.
    const Case cases[] = {
        {"line edit", line, check, 0}, {"check box", check, spin, 0},
        {"spin box", spin, combo, 0},  {"combo box", combo, last, 0},
        {"last field", last, save, 0}, {"focused button", save, save, 1},
    };
    for (const Case& c : cases) {
        c.focused->setFocus();
        QTest::keyClick(c.focused, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.expectedFocus) << c.what;
        EXPECT_EQ(saves, c.expectedSaves) << c.what;
    }
    check->setFocus();
    // The keypad's Enter has its own key code and modifier. It must not tick the box either, and
    // saves keeps the 1 from the loop.
    QTest::keyClick(check, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(saves, 1);
}

TEST(FormKit, UpperCaseFieldsUpperCaseEveryWayIn) {
    OverwriteLineEdit edit;
    edit.setUpperCase(true);
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    EXPECT_EQ(edit.text(), QStringLiteral("AB"));

    // The pasted text holds a letter outside ASCII, so the upper-casing has to cover more than a
    // to z.
    QGuiApplication::clipboard()->setText(QStringLiteral("cd\u00e4"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("ABCD\u00c4"));

    edit.insert(QStringLiteral("ef"));  // the context menu's paste and drops end here
    EXPECT_EQ(edit.text(), QStringLiteral("ABCD\u00c4EF"));
}
