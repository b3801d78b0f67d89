#pragma once

#include <QString>
#include <vector>

class Database;

// One pick list of code fields: its caption, its rows and the captions of its
// columns. The query returns the key, the name and, for debtors only, the
// client's name. Lists go by their numbers (data/LookupLists.h).
struct LookupKind {
    int number;
    QString caption;
    QString sql;
    QString keyCaption;
    QString nameCaption;
    bool showsClient;
};

struct LookupRow {
    QString key;
    QString name;
    QString client;
};

// Throws std::out_of_range for a number that names no list.
const LookupKind& lookupKind(int number);
std::vector<LookupRow> lookupRows(Database& db, const LookupKind& kind);
