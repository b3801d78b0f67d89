#pragma once

#include "demo/DemoRandom.h"
#include "processes/RunFeedback.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;
struct DemoOptions;

// How a demo debtor settles its bills.
enum class DemoPayer { OnTime, Partly, Late, Never };

struct DemoDebtor {
    qint64 record = 0;
    qint64 client = 0;
    DemoPayer payer = DemoPayer::OnTime;
};

struct DemoClient {
    qint64 record = 0;
};

struct DemoMasters {
    std::vector<DemoClient> clients;
    std::vector<DemoDebtor> debtors;
};

// Clients and debtors with their standing items, entered through the import
// of master data, so every field passes the rules of its form.
DemoMasters addDemoMasters(Database& db, const DemoOptions& options, DemoRandom& random,
                           const RunFeedback& feedback);
// Opening balances of some debtors and clients, dated `date`.
void addDemoOpenings(Database& db, DemoRandom& random, QDate date);
// One month's work from the bills on its first day to the interest at its end.
void workDemoMonth(Database& db, const DemoMasters& masters, DemoRandom& random, QDate month,
                   const RunFeedback& feedback);
