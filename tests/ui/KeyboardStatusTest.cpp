/*
 * Sends lock and keypad keys to a nested field and checks which key names the status shows as on.
 */
#include "app/ui/KeyboardStatus.h"
#include "ui/OverwriteLineEdit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A name is on when the text contains it, but not directly between two tags, which this helper
// takes as off.
bool shown(const KeyboardStatus& status, const char* name) {
    return status.text().contains(QString::fromLatin1(name)) &&
           !status.text().contains(QStringLiteral(">%1<").arg(QLatin1String(name)));
}

// A key that a field ignores travels up to its parents; it still counts once.
TEST(KeyboardStatus, CountsEachKeyOnceWhereItReachesTheFocus) {
    KeyboardStatus status;
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    // The extra level gives an ignored key two parents to pass through, where a second count could
    // turn CAPS back.
    auto* inner = new QWidget(&form);
    layout->addWidget(inner);
    auto* field = new OverwriteLineEdit(inner);
    (new QVBoxLayout(inner))->addWidget(field);
    form.show();
    QApplication::setActiveWindow(&form);
    field->setFocus();

    ASSERT_FALSE(shown(status, "CAPS"));
    QTest::keyClick(field, Qt::Key_CapsLock);
    EXPECT_TRUE(shown(status, "CAPS")) << status.text().toStdString();
    QTest::keyClick(field, Qt::Key_CapsLock);
    EXPECT_FALSE(shown(status, "CAPS")) << status.text().toStdString();

    // A keypad digit shows that NUM is on and a keypad Home that it is off. Enter is the same key
    // in both states, so it changes nothing.
    QTest::keyClick(field, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_TRUE(shown(status, "NUM")) << status.text().toStdString();
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(shown(status, "NUM")) << status.text().toStdString();
    QTest::keyClick(field, Qt::Key_Home, Qt::KeypadModifier);
    EXPECT_FALSE(shown(status, "NUM")) << status.text().toStdString();
}

}  // namespace
