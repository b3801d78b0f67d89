/*
 * Draws negative owner numbers for rows of artobill: the seconds since kEpoch shifted up by
 * kRandomBits, random bits below them, the whole negated. A later second thus gives a lower
 * number, and removeStale() can find old rows with one comparison.
 */
#include "data/ProvisionalNumber.h"

#include "data/Database.h"
#include "data/Transaction.h"

#include <QRandomGenerator>

namespace provisional_number {

namespace {

constexpr int kRandomBits = 28;
constexpr quint64 kRandomMask = (quint64{1} << kRandomBits) - 1;
// 35 bits of seconds from here last a thousand years.
const QDateTime kEpoch(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);

qint64 secondsSinceEpoch(const QDateTime& when) {
    return std::max<qint64>(0, kEpoch.secsTo(when));
}

// Every number drawn before `when` lies between this bound and zero.
qint64 drawnBefore(const QDateTime& when) {
    // With `when` at second 100 the bound is -(100<<28); the lowest number of second 99 is one
    // above it, and a number drawn in second 100 is never above it.
    return -(secondsSinceEpoch(when) << kRandomBits);
}

void removeStale(Database& db, const QDateTime& now) {
    db.execute(QStringLiteral("DELETE FROM artobill WHERE arprecno<0 AND arprecno>:bound"),
               {{":bound", drawnBefore(now.addDays(-kStaleAfterDays))}});
}

bool inUse(Database& db, qint64 number) {
    return db
        .scalar(QStringLiteral("SELECT 1 FROM artobill WHERE arprecno=:n LIMIT 1"),
                {{":n", number}})
        .isValid();
}

}  // namespace

qint64 at(const QDateTime& now, quint64 random) {
    return -((secondsSinceEpoch(now) << kRandomBits) | static_cast<qint64>(random & kRandomMask));
}

qint64 draw(Database& db, const QDateTime& now, const std::function<quint64()>& random) {
    const auto next = [&random] {
        return random ? random() : QRandomGenerator::global()->generate64();
    };
    Transaction tx(db);
    removeStale(db, now);
    qint64 number = at(now, next());
    // Zero can come up only before or in the first second of kEpoch, with the random bits all
    // clear. `now` stays fixed here, so a new number depends on next() alone.
    while (number == 0 || inUse(db, number))
        number = at(now, next());
    tx.commit();
    return number;
}

}  // namespace provisional_number
