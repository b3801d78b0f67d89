#pragma once

#include "data/Database.h"

#include <QString>
#include <array>

// The few expressions the engines spell differently, over `date`, a date
// expression of a statement otherwise shared by both.
namespace engine_sql {

// The Julian day number: one more for each day, cheaper to read than a date.
inline QString dayNumber(Database::Engine engine, const QString& date) {
    if (engine == Database::Engine::Server)
        return QStringLiteral("((%1) - DATE '2000-01-01' + 2451545)").arg(date);
    return QStringLiteral("CAST(julianday(%1) + 0.5 AS INTEGER)").arg(date);
}

// The month as YYYY-MM text.
inline QString month(Database::Engine engine, const QString& date) {
    if (engine == Database::Engine::Server)
        return QStringLiteral("to_char(%1, 'YYYY-MM')").arg(date);
    return QStringLiteral("substr(%1, 1, 7)").arg(date);
}

// What orders a scratch table's rows as they were added: the embedded
// store's row number; the server's place of the row, which follows the order
// of adding in a table only ever added to since it was last emptied.
inline QString insertionOrder(Database::Engine engine) {
    return engine == Database::Engine::Server ? QStringLiteral("ctid") : QStringLiteral("rowid");
}

// Empties a scratch table so that it fills again from its start.
inline QString emptied(Database::Engine engine, const QString& table) {
    return (engine == Database::Engine::Server ? QStringLiteral("TRUNCATE %1")
                                               : QStringLiteral("DELETE FROM %1"))
        .arg(table);
}

// A read of rows the transaction will change: the server locks them until
// its end, so two workstations cannot both read a counter before either
// advances it; the embedded store's write lock already keeps them apart.
inline QString lockingRead(Database::Engine engine) {
    return engine == Database::Engine::Server ? QStringLiteral(" FOR UPDATE") : QString();
}

// The values of a JSON array of texts, bound as `param`, as a one-column select.
inline QString jsonTexts(Database::Engine engine, const QString& param) {
    if (engine == Database::Engine::Server)
        return QStringLiteral("SELECT json_array_elements_text(CAST(%1 AS json))").arg(param);
    return QStringLiteral("SELECT value FROM json_each(%1)").arg(param);
}

// Keeps two runs from interleaving, until the end of the caller's
// transaction. The embedded store's write lock, taken as the transaction
// began, already does; the server's transactions only lock rows, so a run
// also takes the office's one run lock, waiting for another run to end.
inline void lockRuns(Database& db) {
    constexpr qint64 kRunLock = 0x5155494c4c;  // one key for every office's runs
    if (db.engine() == Database::Engine::Server)
        db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(:key)"), {{":key", kRunLock}});
}

// Makes every read of the transaction just begun see the store as of its
// first statement. The embedded store's transaction does so already; the
// server's reads each see the latest commit unless asked otherwise.
inline void readAsOfOneMoment(Database& db) {
    if (db.engine() == Database::Engine::Server)
        db.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
}

// Counts a freshly filled scratch table's rows and values, so that the
// statements joining it are planned for what it holds. The server plans a
// table never counted as a small one and joins it row by row; the embedded
// store's plans follow its indexes alone.
inline void describeFilled(Database& db, const QString& table) {
    if (db.engine() == Database::Engine::Server)
        db.execute(QStringLiteral("ANALYZE %1").arg(table));
}

// Holds, until the end of the caller's transaction, a lock on a name (a
// table's code, say) that the transaction checks is free before it stores
// it: a second workstation checking the same name waits until the first has
// stored it, then finds it taken. The embedded store's write lock, taken as
// the transaction began, already keeps them apart. The pair of keys is a lock
// space of its own, apart from the run lock's single key. The lock goes to the
// server with the check that follows it, in one exchange: the time a lock is
// held is counted in exchanges.
inline void lockName(Database& db, const QString& name) {
    constexpr int kNameLocks = 1;
    if (db.engine() == Database::Engine::Server)
        db.executeQueued(QStringLiteral("SELECT pg_advisory_xact_lock(:space, hashtext(:name))"),
                         {{":space", kNameLocks}, {":name", name}});
}

// A statement made once per engine from `make`, which spells it for one.
template <typename Make>
const QString& perEngine(const Database& db, Make make) {
    static const std::array<QString, 2> texts = {make(Database::Engine::Embedded),
                                                 make(Database::Engine::Server)};
    return texts[db.engine() == Database::Engine::Server ? 1 : 0];
}

}  // namespace engine_sql
