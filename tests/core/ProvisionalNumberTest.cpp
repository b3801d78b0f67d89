/*
 * Checks the negative numbers that stand in for an owner's record in artobill until there is a
 * saved one. Each number packs the seconds since the start of 2020 above 28 random bits and is
 * then negated, so its age can be read back from it. Drawing a number also clears rows whose
 * number is too old.
 */
#include "DataDirFixture.h"

#include "data/ProvisionalNumber.h"

#include <deque>

namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(17, 0), Qt::UTC);

TEST(ProvisionalNumber, CarriesTheSecondItWasDrawnAndStaysNegative) {
    struct Case {
        QDateTime when;
        quint64 random;
        qint64 expected;
    };
    const QDateTime epoch(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    // One second and random 5 give 268435456 + 5, negated to -268435461.
    const std::vector<Case> cases = {
        {epoch.addSecs(1), 5, -((qint64{1} << 28) | 5)},
        {epoch.addSecs(2), 0, -(qint64{2} << 28)},
        // Only the low bits of the random value are kept.
        {epoch.addSecs(1), ~quint64{0}, -((qint64{1} << 28) | ((qint64{1} << 28) - 1))},
        // A clock set before the first possible second still gives a number below zero.
        {epoch.addYears(-5), 9, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(provisional_number::at(c.when, c.random), c.expected);
    }
    // A later second is always lower, even with the least random part against the greatest.
    EXPECT_LT(provisional_number::at(kNow.addSecs(1), 0),
              provisional_number::at(kNow, ~quint64{0}));
}

class ProvisionalNumberDraw : public DataDirFixture {
  protected:
    void addItem(qint64 owner) {
        insert(QStringLiteral("INSERT INTO artobill (arprecno) VALUES (:owner)"),
               {{":owner", owner}});
    }
    qint64 itemsOf(qint64 owner) {
        return integer(QStringLiteral("SELECT count(*) FROM artobill WHERE arprecno=:owner"),
                       {{":owner", owner}});
    }
};

TEST_F(ProvisionalNumberDraw, SkipsNumbersInUseAndClearsOnlyLongAbandonedRows) {
    const qint64 taken = provisional_number::at(kNow, 1);
    const qint64 recent = provisional_number::at(kNow.addDays(-29), 1);
    const qint64 abandoned = provisional_number::at(kNow.addDays(-31), 1);
    // Its size is below 2^28, so its seconds part is 0 and it counts as drawn at the start of
    // 2020.
    const qint64 hostDerived = -192168112;
    const qint64 saved = 12;
    for (qint64 owner : {taken, recent, abandoned, hostDerived, saved})
        addItem(owner);

    // The first value repeats the number already taken, so draw must ask again and use 2. A third
    // request would find the deque empty.
    std::deque<quint64> randoms = {1, 2};
    const qint64 drawn = provisional_number::draw(db(), kNow, [&randoms] {
        const quint64 r = randoms.front();
        randoms.pop_front();
        return r;
    });
    EXPECT_EQ(drawn, provisional_number::at(kNow, 2));
    EXPECT_EQ(itemsOf(taken), 1);
    // Rows 29 days old stay and rows 31 days old go; the positive number is a saved record and is
    // left alone.
    EXPECT_EQ(itemsOf(recent), 1);
    EXPECT_EQ(itemsOf(saved), 1);
    EXPECT_EQ(itemsOf(abandoned), 0);
    EXPECT_EQ(itemsOf(hostDerived), 0);
}

}  // namespace
