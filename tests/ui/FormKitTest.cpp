#include "ui/EnterNavigation.h"
#include "ui/FieldEvents.h"
#include "ui/FormMode.h"
#include "ui/OverwriteLineEdit.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(FormKit, TypingOverwritesUnlessInsertIsOn) {
    OverwriteLineEdit edit;
    edit.setText(QStringLiteral("ABCD"));
    edit.setCursorPosition(1);
    QTest::keyClicks(&edit, QStringLiteral("xy"));
    EXPECT_EQ(edit.text(), QStringLiteral("AxyD"));

    QTest::keyClick(&edit, Qt::Key_Insert);
    QTest::keyClicks(&edit, QStringLiteral("z"));
    EXPECT_EQ(edit.text(), QStringLiteral("AxyzD"));
    QTest::keyClick(&edit, Qt::Key_Insert);
    EXPECT_FALSE(OverwriteLineEdit::insertMode());

    edit.setUpperCase(true);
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
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
}

TEST(FormKit, ModeCaptions) {
    EXPECT_EQ(modeCaption(FormMode::Add, QStringLiteral("To-Do Items"), 3),
              QStringLiteral("Adding To-Do Items (Count: 3)"));
    EXPECT_EQ(modeCaption(FormMode::Change, QStringLiteral("Clients")), QStringLiteral("Changing Clients"));
    EXPECT_EQ(modeCaption(FormMode::Display, QStringLiteral("Clients")), QStringLiteral("Displaying Clients"));
}
