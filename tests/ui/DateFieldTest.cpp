/*
 * Checks how a date field reads typed text, through its static parser and then through the widget
 * itself. Text that is not a date in the allowed range gives an invalid date, and the widget shows
 * such a value as blank.
 */
#include "tests/ui/IsoDate.h"
#include "ui/DateField.h"

#include <gtest/gtest.h>
#include <QTest>

TEST(DateField, ReadsDatesInTheAllowedRangeOnly) {
    struct Case {
        const char* text;
        QDate expected;
    };
    // Short years are placed in a century: 49 becomes 2049 and 80 becomes 1980, while 50 gives no
    // date. The range starts on 01/01/1980, so the day before is refused.
    const Case cases[] = {
        {"31/12/2012", QDate(2012, 12, 31)},
        {"01/01/13", QDate(2013, 1, 1)},
        {"05/06/49", QDate(2049, 6, 5)},
        {"05/06/80", QDate(1980, 6, 5)},
        {"05/06/50", QDate()},
        {"01/01/1980", QDate(1980, 1, 1)},
        {"31/12/1979", QDate()},
        {"31/12/2999", QDate(2999, 12, 31)},
        {"31/02/2013", QDate()},
        {"1/2/2013", QDate(2013, 2, 1)},
        {"01/01/201", QDate()},
        {"//", QDate()},
        {"ab/01/2013", QDate()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(iso(DateField::parse(QString::fromLatin1(c.text))), iso(c.expected)) << c.text;
    }
}

TEST(DateField, TypedShortYearIsWrittenOutAndClearingLeavesItBlank) {
    DateField field;
    field.setDate(QDate(2012, 3, 4));
    EXPECT_EQ(field.text().toStdString(), "04/03/2012");
    EXPECT_FALSE(field.isBlank());

    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("150724"));
    EXPECT_EQ(iso(field.date()), "2024-07-15");
    // No focus is lost here, so the signal that normally follows leaving the field is sent by
    // hand; it makes the field write the year in full.
    emit field.editingFinished();
    EXPECT_EQ(field.text().toStdString(), "15/07/2024");

    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_TRUE(field.isBlank());
    EXPECT_FALSE(field.date().isValid());

    // Setting a date outside the range blanks the field.
    field.setDate(QDate(1979, 12, 31));
    EXPECT_TRUE(field.isBlank());
}
