#include "reports/DebtorStatementReport.h"

#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/Transaction.h"
#include "reports/AgeingWalk.h"
#include "reports/DebtorLedgerReport.h"

namespace {

ReportRows ageFields() {
    ReportRows rows;
    rows.fields = {{"clcode", FieldType::Text}, {"drcode", FieldType::Text},
                   {"age1", FieldType::Money},  {"age2", FieldType::Money},
                   {"age3", FieldType::Money},  {"age4", FieldType::Money},
                   {"age5", FieldType::Money},  {"agettl", FieldType::Money}};
    return rows;
}

void writeStatementAges(Database& db, const ReportRows& ages) {
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM stmtage"));
    for (const std::vector<QVariant>& row : ages.rows) {
        db.executeQueued(
            QStringLiteral("INSERT INTO stmtage (clcode, drcode, age1, age2, age3, age4, age5, "
                           "agettl) VALUES (:clcode, :drcode, :age1, :age2, :age3, :age4, :age5, "
                           ":agettl)"),
            {{":clcode", row[0]},
             {":drcode", row[1]},
             {":age1", row[2]},
             {":age2", row[3]},
             {":age3", row[4]},
             {":age4", row[5]},
             {":age5", row[6]},
             {":agettl", row[7]}});
    }
    tx.commit();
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
        appendLedgerListing(family.rows, d, monthStart);
        const AgeSpread spread = balanceByAge(settlementGroups(d, asAt));
        std::vector<QVariant> row = {d.clcode, d.drcode};
        for (const Money& m : spread.age)
            row.push_back(QVariant::fromValue(m));
        row.push_back(QVariant::fromValue(spread.total()));
        ages.rows.push_back(std::move(row));
    });
    writeStatementAges(db, ages);
    family.companions.emplace(
        QStringLiteral("pDbstmtage"),
        CompanionRows{{QStringLiteral("clcode"), QStringLiteral("drcode")}, std::move(ages)});
    return family;
}
