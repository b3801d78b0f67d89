#pragma once

#include <QString>
#include <vector>

class Database;

// The pick lists, by the numbers the program has always given them.
enum class LookupList : int {
    Clients = 9800000,
    Accounts = 9800005,
    Debtors = 9800010,
    BillItems = 9800020,
    AdjustmentTypes = 9800025,
    Bills = 9800030,
    Receipts = 9800035,
    CreditNotes = 9800040,
    DebitNotes = 9800045,
    InterestDebitNotes = 9800050,
};

// One pick list: its caption, its rows and the captions of its columns. The
// query returns the key, the name and, for debtors only, the client's name.
struct LookupKind {
    LookupList list;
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

const LookupKind& lookupKind(LookupList list);
std::vector<LookupRow> lookupRows(Database& db, const LookupKind& kind);
