/*
 * Marks and clears two line edits and checks the count, the colour, the tooltip and the state of
 * the save button after each step.
 */
#include "ui/FieldMarker.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>

TEST(FieldMarker, SaveStaysDisabledUntilEveryMarkIsCleared) {
    QPushButton save;
    QLineEdit a;
    QLineEdit b;
    FieldMarker marker;
    marker.addButton(&save);
    const QColor normal = a.palette().color(QPalette::Base);

    marker.mark(&a, QStringLiteral("Field cannot be blank"));
    // Marking a again adds nothing: three calls on two fields give a count of 2.
    marker.mark(&a, QStringLiteral("Field cannot be blank"));
    marker.mark(&b, QStringLiteral("Code is not valid"));
    EXPECT_EQ(marker.count(), 2);
    EXPECT_FALSE(save.isEnabled());
    EXPECT_EQ(a.toolTip(), QStringLiteral("Field cannot be blank"));
    EXPECT_EQ(a.palette().color(QPalette::Base), QColor(Qt::yellow));

    marker.clear(&a);
    EXPECT_EQ(marker.count(), 1);
    EXPECT_FALSE(save.isEnabled());
    EXPECT_EQ(a.palette().color(QPalette::Base), normal);
    EXPECT_EQ(a.toolTip(), QString());

    marker.clear(&b);
    // Clearing an unmarked field must leave the count at 0.
    marker.clear(&b);
    EXPECT_EQ(marker.count(), 0);
    EXPECT_TRUE(save.isEnabled());
}
