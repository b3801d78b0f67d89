#pragma once

#include <QString>

class Database;

// Marks the properties that match an operator's condition. The condition is
// SQL over the property columns, read as the operator typed them (amounts and
// storeys as decimals), and may do nothing but read those columns.
namespace property_search {

inline const QString kSearchFailed =
    QStringLiteral("Unable to perform the search request. Please re-check your command line.");

struct Outcome {
    bool ok = false;
    int found = 0;
    QString reason;  // the engine's or the guard's reason when not ok

    // The information after a search, or the warning of a refused one.
    QString message() const;
};

// Clears every mark, then marks the matches in one transaction. A refused or
// failing condition leaves no property marked.
Outcome run(Database& db, const QString& condition);

// "1 property found that matches your criteria", "3 properties found that match ..."
QString foundMessage(int found);

}  // namespace property_search
