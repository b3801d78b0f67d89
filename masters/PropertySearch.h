#pragma once

#include "data/SandboxedSelect.h"

#include <QString>
#include <functional>

class Database;

// Marks the properties that match an operator's condition. The condition is
// SQL over the property columns, read as the operator typed them (amounts and
// storeys as decimals), and may do nothing but read those columns and call
// the functions the help lists.
namespace property_search {

inline const QString kSearchFailed =
    QStringLiteral("Unable to perform the search request. Please re-check your command line.");
inline const QString kTooMuchWork = QStringLiteral(
    "The search was stopped because the condition needs more work than a search may do. Please "
    "re-check your command line.");
inline const QString kCancelled = QStringLiteral("The search was cancelled.");

using Stop = sandboxed_select::Stop;

struct Outcome {
    bool ok = false;
    int found = 0;
    Stop stop = Stop::None;
    QString reason;  // the engine's or the guard's reason when not ok

    // The information after a search, or the warning of one that did not finish.
    QString message() const;
};

struct Limits {
    // Engine steps the condition may take over all the properties: far more
    // than any sensible condition needs, far less than an endless one takes.
    qint64 maxSteps = 200'000'000;
    // Asked now and then while the condition runs; true cancels the search.
    std::function<bool()> cancelled;
};

// Works out the matches on a copy of the property table, so that no lock is
// held while the condition runs, then clears every mark and marks the matches
// in one short transaction. A search that does not finish leaves no property
// marked.
Outcome run(Database& db, const QString& condition, const Limits& limits = {});

// "1 property found that matches your criteria", "3 properties found that match ..."
QString foundMessage(int found);

}  // namespace property_search
