#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Database;
struct TableDef;

// Runs a condition an operator wrote over one table, so that it can read
// nothing but what that table shows it and call nothing but the functions
// allowed, within a bound on its work. The embedded store reads a private
// copy of the table under an authorizer; the server a view of it, in a
// read-only transaction under a role that may read that view alone.
namespace sandboxed_select {

enum class Stop { None, Refused, TooMuchWork, Cancelled };

// What a condition sees of the table: every column as an operator writes it,
// amounts (kept in cents) as decimals.
QStringList columnsAsWritten(const TableDef& table);

// The name a property search's condition reads the properties under, on
// either engine (a condition may name it in a subquery of its own).
inline const QString kPropertiesName = QStringLiteral("propsearch");

struct Guard {
    const TableDef* table = nullptr;
    QString name;  // what the condition calls the table
    std::function<bool(const QString& lowerName)> allowedFunction;
    // Engine steps the statement may take in all (the embedded store).
    qint64 maxSteps = 0;
    // How long it may run (the server, which does not count its steps).
    int maxMilliseconds = 10000;
    // Asked now and then while the statement runs; true cancels it.
    std::function<bool()> cancelled;
};

struct Result {
    bool ok = false;
    Stop stop = Stop::None;
    QString reason;               // the engine's or the guard's reason when not ok
    std::vector<qint64> records;  // the "record" of every row that meets the condition
};

Result run(Database& db, const QString& condition, const Guard& guard);

}  // namespace sandboxed_select
