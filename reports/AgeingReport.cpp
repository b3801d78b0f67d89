/*
 * Builds the rows of the ageing analysis from the debtors' ledgers. Each ledger that
 * readDebtorLedgers() delivers is split by settlementGroups(), and each group still owed becomes
 * one row, with its sum in the amount, the total and one of the five age columns. The values are
 * positional, so the field list, the row and kFirstAge must be changed together.
 */
#include "reports/AgeingReport.h"

#include "data/DateUtil.h"
#include "reports/AgeingWalk.h"

namespace {

ReportRows ageingFields() {
    ReportRows rows;
    rows.fields = {
        {"date", FieldType::Date},     {"amt", FieldType::Money},     {"ref", FieldType::Text},
        {"ref2", FieldType::Text},     {"trantype", FieldType::Text}, {"drcode", FieldType::Text},
        {"propname", FieldType::Text}, {"drname", FieldType::Text},   {"floor", FieldType::Text},
        {"clcode", FieldType::Text},   {"clname", FieldType::Text},   {"age1", FieldType::Money},
        {"age2", FieldType::Money},    {"age3", FieldType::Money},    {"age4", FieldType::Money},
        {"age5", FieldType::Money},    {"agettl", FieldType::Money},  {"days", FieldType::Integer}};
    return rows;
}

// The position of "age1" in the field list, counted from 0.
constexpr size_t kFirstAge = 11;

}  // namespace

FamilyRows ageingFamily(Database& db, const ReportCriteria& c) {
    FamilyRows family;
    family.title = QStringLiteral("Debtors' Ageing Analysis As At %1").arg(displayDate(c.to));
    family.rows = ageingFields();
    readDebtorLedgers(db, {c, c.to, std::nullopt}, [&](const DebtorLedger& d) {
        if (c.omitNegativeBalances && d.balance() <= Money())
            return;
        for (const SettlementGroup& g : settlementGroups(d, c.to)) {
            if (!g.open())
                continue;
            const QVariant sum = QVariant::fromValue(g.sum);
            // The "ref" field takes the settled reference; "ref2" and "trantype" stay empty
            // because a group can join several ledger entries.
            std::vector<QVariant> row = {g.earliest, sum,        d.rows[g.first].settles,
                                         QVariant(), QVariant(), d.drcode,
                                         d.propname, d.drname,   d.floor,
                                         d.clcode,   d.clname,   QVariant(),
                                         QVariant(), QVariant(), QVariant(),
                                         QVariant(), sum,        g.days};
            // A group 75 days old has bucket 2, so its sum goes to position 13, "age3"; the other
            // age columns stay empty.
            row[kFirstAge + size_t(g.bucket)] = sum;
            family.rows.rows.push_back(std::move(row));
        }
    });
    return family;
}
