/*
 * Builds one month's debtor movements and, from the same rows, a table of totals per debtor. One
 * query yields ledger entries and arrears rows; totalsPerDebtor folds them in a single pass, with
 * outstandingBucket choosing the column, and sumosRows lays the totals out for storage. The
 * grouping relies on the query's sort order, and the columns rely on OutstandingBucket and
 * kSumosFields listing the buckets in the same order.
 */
#include "reports/OutstandingReport.h"

#include "data/CodeRange.h"
#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/Transaction.h"

#include <array>

namespace {

// The month's rows and one arrears row per debtor. For the whole office the
// arrears are read by date rather than client by client, which is half the
// work on a large ledger: "OR c.code IS NULL" (a client always has a code)
// keeps the store off the client index.
QString ledgerSql(bool wholeOffice) {
    // Sort key 'A' puts the arrears row ahead of the debtor's 'B' entries, even those dated on the
    // first. The arrears half groups by client and debtor code and takes min() of the other
    // columns to get a single value for each. A debtor with no entry before dDate1 forms no group
    // and so has no arrears row. UNION ALL matches columns by position, so both halves must list
    // them in the same order.
    return QStringLiteral(
               "SELECT a.record AS record, a.arprecno, a.ref, a.ref2, a.chqno, a.date AS date, "
               "a.amt, a.trantype, a.tranrecno, a.isint, c.code AS clcode, c.name AS clname, "
               "c.add1, c.add2, c.add3, c.propname, b.code AS drcode, b.floor, b.name AS drname, "
               "'B' AS sortorder "
               "FROM arledger a JOIN ardata b ON (a.arprecno=b.record) "
               "JOIN client c ON (b.clrecno=c.record) "
               "WHERE c.code BETWEEN :cCode1 AND :cCode2 AND a.date BETWEEN :dDate1 AND :dDate2 "
               "UNION ALL "
               "SELECT NULL, NULL, '*Arrears B/F', NULL, NULL, :dDate1, coalesce(sum(a.amt), 0), "
               "NULL, NULL, NULL, c.code, min(c.name), min(c.add1), min(c.add2), min(c.add3), "
               "min(c.propname), b.code, min(b.floor), min(b.name), 'A' "
               "FROM arledger a JOIN ardata b ON (a.arprecno=b.record) "
               "JOIN client c ON (b.clrecno=c.record) "
               "WHERE (c.code BETWEEN :cCode1 AND :cCode2%1) AND a.date<:dDate1 "
               "GROUP BY c.code, b.code "
               "ORDER BY clcode, drcode, sortorder, date, record")
        .arg(wholeOffice ? QStringLiteral(" OR c.code IS NULL") : QString());
}

// After the two codes, the names follow the order of OutstandingBucket, because sumosRows writes
// the buckets by index; "os" comes last as their sum.
const std::array<QString, 8> kSumosFields = {"clcode", "drcode", "bf", "bill",
                                             "rct",    "cn",     "dn", "os"};

struct DebtorTotals {
    QVariant clcode;
    QVariant drcode;
    std::array<Money, 5> buckets{};

    // Adds the buckets with the signs the ledger gave them: 100.00 brought forward, 50.00 billed
    // and -120.00 received leave 30.00.
    Money outstanding() const {
        Money os;
        for (Money m : buckets)
            os += m;
        return os;
    }
};

std::vector<DebtorTotals> totalsPerDebtor(const ReportRows& rows) {
    const size_t clcode = size_t(rows.fieldIndex(QStringLiteral("clcode")));
    const size_t drcode = size_t(rows.fieldIndex(QStringLiteral("drcode")));
    const size_t type = size_t(rows.fieldIndex(QStringLiteral("trantype")));
    const size_t amt = size_t(rows.fieldIndex(QStringLiteral("amt")));
    std::vector<DebtorTotals> totals;
    for (const std::vector<QVariant>& row : rows.rows) {
        // Only the last total is compared, so each debtor's rows must arrive together; a debtor
        // met again further down would get a second total.
        if (totals.empty() || totals.back().clcode != row[clcode] ||
            totals.back().drcode != row[drcode])
            totals.push_back({row[clcode], row[drcode], {}});
        totals.back().buckets[size_t(outstandingBucket(row[type].toString()))] +=
            row[amt].value<Money>();
    }
    return totals;
}

ReportRows sumosRows(const std::vector<DebtorTotals>& totals) {
    ReportRows rows;
    for (const QString& f : kSumosFields) {
        const bool code = f == QLatin1String("clcode") || f == QLatin1String("drcode");
        rows.fields.push_back({f, code ? FieldType::Text : FieldType::Money});
    }
    rows.rows.reserve(totals.size());
    for (const DebtorTotals& t : totals) {
        std::vector<QVariant> row = {t.clcode, t.drcode};
        for (Money m : t.buckets)
            row.push_back(QVariant::fromValue(m));
        row.push_back(QVariant::fromValue(t.outstanding()));
        rows.rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// An empty text is contained in any string, which is how a row without a type reaches the first
// bucket, next to "BF" and "OB". A type not named here counts as a debit note.
OutstandingBucket outstandingBucket(const QString& trantype) {
    // The arrears row has no type; opening balances and balances brought
    // forward in the month belong with it, not with the month's bills.
    if (QStringLiteral("BF_DROB").contains(trantype))
        return OutstandingBucket::BroughtForward;
    if (trantype == QLatin1String("BL"))
        return OutstandingBucket::Bills;
    if (trantype == QLatin1String("RT"))
        return OutstandingBucket::Receipts;
    if (trantype == QLatin1String("CN"))
        return OutstandingBucket::CreditNotes;
    return OutstandingBucket::DebitNotes;
}

FamilyRows outstandingRows(Database& db, const ReportCriteria& criteria) {
    // Only criteria.to sets the dates: for 17 March the entries run from 1 to 17 March, and
    // everything before 1 March is summed as arrears.
    const QDate month = firstOfMonth(criteria.to);
    FamilyRows family;
    family.title =
        QStringLiteral(
            "SUMMARY OF BILLINGS, RECEIPTS, ADJUSTMENTS AND OUTSTANDING ACCOUNTS FOR THE MONTH OF "
            "%1 %2")
            .arg(monthName(month.month(), QStringLiteral("eng")).toUpper())
            .arg(month.year());

    // The rows read and the totals written are one snapshot of the ledger.
    Transaction tx(db);
    {
        // The inner block ends the query before the table is rewritten.
        Query q = db.query(ledgerSql(isWholeRange(criteria.clientFrom, criteria.clientTo)),
                           {{":cCode1", rangeStart(criteria.clientFrom)},
                            {":cCode2", rangeEnd(criteria.clientTo)},
                            {":dDate1", month},
                            {":dDate2", criteria.to}});
        family.rows = readRows(q, tableFieldTypes(QStringLiteral("arledger")));
    }
    ReportRows sumos = sumosRows(totalsPerDebtor(family.rows));
    replaceTableRows(db, QStringLiteral("sumos"), sumos);
    tx.commit();
    // This moves sumos away, so it must stay after replaceTableRows has used it.
    family.companions.emplace(
        QStringLiteral("pDbsumos"),
        CompanionRows{{QStringLiteral("clcode"), QStringLiteral("drcode")}, std::move(sumos)});
    return family;
}
