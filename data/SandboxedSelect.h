#pragma once

#include <QString>
#include <functional>
#include <vector>

class Database;

// Runs a select whose text an operator wrote, so that it can read nothing but
// one table of the connection's own and call nothing but the functions
// allowed, within a bound on its work.
namespace sandboxed_select {

enum class Stop { None, Refused, TooMuchWork, Cancelled };

struct Guard {
    // The one table the statement may read, a temporary table of the connection.
    QString table;
    std::function<bool(const QString& lowerName)> allowedFunction;
    // Engine steps the statement may take in all.
    qint64 maxSteps = 0;
    // Asked now and then while the statement runs; true cancels it.
    std::function<bool()> cancelled;
};

struct Result {
    bool ok = false;
    Stop stop = Stop::None;
    QString reason;  // the engine's or the guard's reason when not ok
    std::vector<qint64> firstColumn;
};

Result run(Database& db, const QString& sql, const Guard& guard);

}  // namespace sandboxed_select
