#pragma once

#include <QDateTime>
#include <functional>

class Database;

// The negative owner number of rows entered for a record that is not saved
// yet. Each opening of a form draws its own, so no other opening, on this
// workstation or another, can take over or discard its rows. The number
// carries the second it was drawn in its high bits.
namespace provisional_number {

// Rows of an opening this much older than a new one are left by a program
// that ended without closing it.
constexpr qint64 kStaleAfterDays = 30;

// The number for an opening at `now` with the random low bits `random`.
qint64 at(const QDateTime& now, quint64 random);
// A number no row holds yet. Rows left by openings older than
// kStaleAfterDays are removed first.
qint64 draw(Database& db, const QDateTime& now = QDateTime::currentDateTimeUtc(),
            const std::function<quint64()>& random = {});

}  // namespace provisional_number
