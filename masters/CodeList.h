#pragma once

#include <QString>
#include <vector>

class Database;

// One line of a master list: the record, its code and its name.
struct CodeListRow {
    qint64 record = 0;
    QString code;
    QString name;
};

// The rows of a master table with a code, in code order. `table` comes from
// the program, never from outside input.
std::vector<CodeListRow> codeList(Database& db, const QString& table);
bool tableIsEmpty(Database& db, const QString& table);
