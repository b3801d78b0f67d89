#pragma once

#include "data/Money.h"
#include "processes/RunFeedback.h"

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

class Database;

struct DemoOptions {
    int clients = 5;
    int debtors = 50;
    int months = 3;
    quint64 seed = 1;
    // The first day of the first month worked; the opening balances are dated
    // the day before it.
    QDate firstMonth;
};

struct DemoSummary {
    std::vector<std::pair<QString, qint64>> rows;  // table, row count
    Money debtorsBalance;
    // "clients 5, ardata 50, ... ; debtors' balance 12,345.00"
    QString line() const;
};

// The tables the demo fills, in the order the summary lists them.
const std::vector<QString>& demoTables();

// The fiscal year the demo sets in the preferences, so that the income and
// expenses report covers its work: the office's own first month when the
// fiscal year holding the last month worked covers the whole work (or the
// last twelve months of it), otherwise the twelve months ending with it.
struct DemoFiscalYear {
    int fiscal1 = 1;
    int curryear = 0;
    bool operator==(const DemoFiscalYear&) const = default;
};
DemoFiscalYear demoFiscalYear(int fiscal1, QDate firstMonth, int months);

// Whether the data directory holds no client, debtor or document yet.
bool isEmptyOffice(Database& db);

// Fills an empty data directory with a believable office through the same
// services the forms use: clients, debtors with standing items, opening
// balances, then month after month the billing run, receipts, credit and
// debit notes, the interest run and client transactions. The same options
// give the same office. Throws on the first failure.
DemoSummary buildDemoOffice(Database& db, const DemoOptions& options,
                            const RunFeedback& feedback = {});

DemoSummary summarizeOffice(Database& db);
