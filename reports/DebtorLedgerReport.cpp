/*
 * Each debtor's ledger is turned into listing rows as it is read: the rows before the starting
 * date are folded into one sum, and the rest are sorted and listed after it. Every row is built
 * from ten values of its own followed by eight about the debtor, and that layout has to agree with
 * ledgerListingFields.
 */
#include "reports/DebtorLedgerReport.h"

#include "data/DateUtil.h"
#include "reports/AgeingWalk.h"

#include <algorithm>

namespace {

QVariant money(Money m) {
    return QVariant::fromValue(m);
}

// The debtor's fields every row of the listing ends with.
std::vector<QVariant> withDebtor(std::vector<QVariant> row, const DebtorLedger& d,
                                 const QString& sortorder) {
    // These eight values fill the fields from drcode to grpcode, in that order.
    row.insert(row.end(), {d.drcode, d.drname, d.location, d.floor, d.clcode, d.clname, sortorder,
                           debtorGroupCode(d.clcode, d.drcode)});
    return row;
}

// With no single entry behind this row, its record, trantype and tranrecno are null. Its sortorder
// 'A' comes ahead of the 'B' that entries carry.
std::vector<QVariant> broughtForward(const DebtorLedger& d, const QDate& from, Money sum) {
    return withDebtor({QVariant(), d.record, QStringLiteral("*B/Forward"), QVariant(), QVariant(),
                       from, money(sum), QVariant(), QVariant(), false},
                      d, QStringLiteral("A"));
}

std::vector<QVariant> entry(const DebtorLedger& d, const DebtorLedgerRow& r) {
    return withDebtor({r.record, r.arprecno, r.ref, r.ref2, r.chqno, r.date, money(r.amt),
                       r.trantype, r.tranrecno, r.isint},
                      d, QStringLiteral("B"));
}

}  // namespace

ReportRows ledgerListingFields() {
    ReportRows rows;
    rows.fields = {{"record", FieldType::Integer},    {"arprecno", FieldType::Integer},
                   {"ref", FieldType::Text},          {"ref2", FieldType::Text},
                   {"chqno", FieldType::Text},        {"date", FieldType::Date},
                   {"amt", FieldType::Money},         {"trantype", FieldType::Text},
                   {"tranrecno", FieldType::Integer}, {"isint", FieldType::Boolean},
                   {"drcode", FieldType::Text},       {"drname", FieldType::Text},
                   {"location", FieldType::Text},     {"floor", FieldType::Text},
                   {"clcode", FieldType::Text},       {"clname", FieldType::Text},
                   {"sortorder", FieldType::Text},    {"grpcode", FieldType::Text}};
    return rows;
}

void appendLedgerListing(ReportRows& rows, const DebtorLedger& d, const QDate& from) {
    Money before;
    bool anyBefore = false;
    // The pointers refer to rows inside `d`, which are sorted and copied out before this function
    // returns, so they must not be kept any longer.
    std::vector<const DebtorLedgerRow*> period;
    for (const DebtorLedgerRow& r : d.rows) {
        if (r.date < from) {
            before += r.amt;
            anyBefore = true;
        } else {
            period.push_back(&r);
        }
    }
    // The flag, not the sum, decides: earlier rows of 100.00 and -100.00 still give a
    // brought-forward row of zero, while a debtor with no earlier rows gets none.
    if (anyBefore)
        rows.rows.push_back(broughtForward(d, from, before));
    // The record number settles rows of the same date, as std::sort promises no order for equal
    // ones.
    std::sort(period.begin(), period.end(), [](const DebtorLedgerRow* a, const DebtorLedgerRow* b) {
        return a->date != b->date ? a->date < b->date : a->record < b->record;
    });
    for (const DebtorLedgerRow* r : period)
        rows.rows.push_back(entry(d, *r));
}

FamilyRows debtorLedgerFamily(Database& db, const ReportCriteria& c) {
    FamilyRows family;
    family.title =
        QStringLiteral("Debtors' Ledger From %1 To %2").arg(displayDate(c.from), displayDate(c.to));
    family.rows = ledgerListingFields();
    readDebtorLedgers(db, {c, c.to, std::nullopt},
                      [&](const DebtorLedger& d) { appendLedgerListing(family.rows, d, c.from); });
    return family;
}
