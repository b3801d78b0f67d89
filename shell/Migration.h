#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Database;

// Moves an office between engines: from a data directory's files to a
// server, or back. The copy is one transaction on the target, checked before
// it commits, so the target ends holding the whole office or none of it.
namespace migration {

struct Outcome {
    int tables = 0;
    qint64 rows = 0;
};

// Called before each table is copied, with its name.
using Progress = std::function<void(const QString& table)>;

// Why `target` cannot take an office: it holds one (any of the office's
// tables) already. Empty when it can.
QString targetProblem(Database& target);

// Copies every table of `source`, row numbers and counters included, into
// `target`, then compares the two: a difference undoes the copy and is
// raised as a DbError naming it.
Outcome copyOffice(Database& source, Database& target, const Progress& progress = {});

// What differs between two offices: a table's rows, or a ledger's totals and
// balances. Empty when they agree.
QStringList differences(Database& a, Database& b);

}  // namespace migration
