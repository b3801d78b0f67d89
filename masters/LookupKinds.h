#pragma once

#include <QString>
#include <vector>

class Database;

// The numbers callers pass to choose a pick list.
namespace lookup {
inline constexpr int kClients = 9800000;
inline constexpr int kAccounts = 9800005;
inline constexpr int kDebtors = 9800010;
inline constexpr int kBillItems = 9800020;
inline constexpr int kAdjustmentTypes = 9800025;
inline constexpr int kBills = 9800030;
inline constexpr int kReceipts = 9800035;
inline constexpr int kCreditNotes = 9800040;
inline constexpr int kDebitNotes = 9800045;
inline constexpr int kInterestDebitNotes = 9800050;
}  // namespace lookup

// One pick list: its caption, its rows and the captions of its columns. The
// query returns the key, the name and, for debtors only, the client's name.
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

// The list for the number; any number that names no list gives the clients.
const LookupKind& lookupKind(int number);
std::vector<LookupRow> lookupRows(Database& db, const LookupKind& kind);
