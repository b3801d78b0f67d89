/*
 * Each debtor's ledger is used twice as it is read: for the listing rows of the month, and for one
 * row of its balance split by age. The age rows are then stored in a table and also handed over
 * with the family as a companion.
 */
#include "reports/DebtorStatementReport.h"

#include "data/Database.h"
#include "data/DateUtil.h"
#include "reports/AgeingWalk.h"
#include "reports/DebtorLedgerReport.h"

namespace {

ReportRows ageFields() {
    ReportRows rows;
    // The callback below fills these by position: two codes, the five ages, then their total.
    rows.fields = {{"clcode", FieldType::Text}, {"drcode", FieldType::Text},
                   {"age1", FieldType::Money},  {"age2", FieldType::Money},
                   {"age3", FieldType::Money},  {"age4", FieldType::Money},
                   {"age5", FieldType::Money},  {"agettl", FieldType::Money}};
    return rows;
}

}  // namespace

FamilyRows debtorStatementFamily(Database& db, const ReportCriteria& c) {
    const QDate asAt = c.to;
    const QDate monthStart = firstOfMonth(asAt);
    FamilyRows family;
    family.title = QStringLiteral("STATEMENT OF ACCOUNTS AS AT %1").arg(displayDate(asAt));
    family.rows = ledgerListingFields();
    ReportRows ages = ageFields();
    readDebtorLedgers(db, {c, asAt, std::nullopt}, [&](const DebtorLedger& d) {
        // Everything before the first of the month is folded into the brought-forward row.
        appendLedgerListing(family.rows, d, monthStart);
        const AgeSpread spread = balanceByAge(settlementGroups(d, asAt));
        std::vector<QVariant> row = {d.clcode, d.drcode};
        for (const Money& m : spread.age)
            row.push_back(QVariant::fromValue(m));
        row.push_back(QVariant::fromValue(spread.total()));
        ages.rows.push_back(std::move(row));
    });
    // The table is written first because the next statement moves `ages` away.
    replaceTableRows(db, QStringLiteral("stmtage"), ages);
    family.companions.emplace(
        QStringLiteral("pDbstmtage"),
        CompanionRows{{QStringLiteral("clcode"), QStringLiteral("drcode")}, std::move(ages)});
    return family;
}
