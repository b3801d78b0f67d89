#pragma once

#include "data/Money.h"
#include "reports/ReportCriteria.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class Database;

// One row of the debtors' ledger as the tenants' reports read it, with the
// reference of the document it settles: its own for a bill, an opening
// balance or a debit note, else the bill named in ref2 (its own reference
// when it names none, as a receipt applied to nothing does).
struct DebtorLedgerRow {
    qint64 record = 0;
    qint64 arprecno = 0;
    QString ref;
    QString ref2;
    QString chqno;
    QDate date;
    Money amt;
    QString trantype;
    qint64 tranrecno = 0;
    bool isint = false;
    QString settles;
};

// A debtor with its rows up to the as-at date, ordered by settled reference,
// date and entry.
struct DebtorLedger {
    qint64 record = 0;
    QString clcode;
    QString clname;
    QString propname;
    QString drcode;
    QString drname;
    QString location;
    QString floor;
    QString add1;
    QString add2;
    QString add3;
    QString contact;
    QString remindint;
    QString fileref;
    QString lttrtype;
    QDate softdate;
    bool circular = false;
    std::vector<DebtorLedgerRow> rows;

    Money balance() const;
};

// The client code followed by the debtor code: a debtor's group in the
// tenants' reports. The client code is padded to its width so that two
// debtors of different clients ("A" + "BC", "AB" + "C") never share a group.
QString debtorGroupCode(const QString& clcode, const QString& drcode);

// Which debtors and rows a tenants' report reads: the code ranges, every row
// dated up to `asAt`, and for reminders only debtors whose due day to pay is
// at most `maxDueDay`.
struct DebtorLedgerSelection {
    ReportCriteria ranges;
    QDate asAt;
    std::optional<int> maxDueDay;
};

// Calls `each` once per debtor with ledger rows, by client code, debtor code.
// One pass over the ledger, holding one debtor at a time.
void readDebtorLedgers(Database& db, const DebtorLedgerSelection& selection,
                       const std::function<void(const DebtorLedger&)>& each);

// Ages 0-30, 31-60, 61-90, 91-120 and above 120 days.
inline constexpr int kAgeBuckets = 5;
int ageBucket(int days);

// The rows of one debtor that settle the same document: their sum, and the
// days from their earliest date (never later than the as-at date) to it.
struct SettlementGroup {
    size_t first = 0;  // the group's rows in the debtor's rows
    size_t end = 0;
    Money sum;
    QDate earliest;
    int days = 0;
    int bucket = 0;

    bool open() const { return sum > Money(); }
};

// The ageing walk: the debtor's rows in runs of the same settled reference.
std::vector<SettlementGroup> settlementGroups(const DebtorLedger& debtor, const QDate& asAt);

// A debtor's balance spread over the ages: each open group in the bucket of
// its days, everything that reduces the balance without settling an open
// bill (a receipt applied to nothing) in the youngest. The buckets add up to
// the balance.
struct AgeSpread {
    std::array<Money, kAgeBuckets> age{};
    Money total() const;
};
AgeSpread balanceByAge(const std::vector<SettlementGroup>& groups);
