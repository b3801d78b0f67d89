/*
 * One query fetches each client's entries for the period together with a summed row of everything
 * earlier, and a single pass over the rows then adds a running balance. The pass depends on the
 * query's order: a client's rows come together, with the brought-forward row first because its
 * sortorder is 'A' and the entries' is 'B'.
 */
#include "reports/ClientLedgerReport.h"

#include "data/Database.h"
#include "data/DateUtil.h"

namespace {

// The client's details come from the client row, so a ledger row whose client
// is gone has no code and falls outside every range, as it does in the list.
const QString kLedgerSql = QStringLiteral(
    "SELECT a.record AS record, a.clrecno AS clrecno, a.date AS date, a.ref, a.ref2, a.chqno, "
    "a.\"desc\", a.debit, a.credit, "
    "a.trantype, a.tranrecno, a.debit-a.credit AS bal, b.code, b.name, b.add1, b.add2, b.add3, "
    "b.propname, 'B' AS sortorder "
    "FROM cledger a JOIN client b ON (a.clrecno=b.record) "
    "WHERE b.code BETWEEN :cCode1 AND :cCode2 AND a.date BETWEEN :dDate1 AND :dDate2 "
    "UNION ALL "
    "SELECT NULL, a.clrecno, :dDate1, NULL, NULL, NULL, '*B/Forward', "
    "coalesce(sum(a.debit), 0), coalesce(sum(a.credit), 0), NULL, NULL, "
    "coalesce(sum(a.debit-a.credit), 0), b.code, b.name, b.add1, b.add2, b.add3, b.propname, "
    "'A' FROM cledger a JOIN client b ON (a.clrecno=b.record) "
    "WHERE b.code BETWEEN :cCode1 AND :cCode2 AND a.date<:dDate1 "
    "GROUP BY a.clrecno, b.code, b.name, b.add1, b.add2, b.add3, b.propname "
    "ORDER BY code, clrecno, sortorder, date, record");

}  // namespace

FamilyRows clientLedgerRows(Database& db, const ReportCriteria& criteria) {
    Query q = db.query(kLedgerSql, {{":cCode1", rangeStart(criteria.clientFrom)},
                                    {":cCode2", rangeEnd(criteria.clientTo)},
                                    {":dDate1", criteria.from},
                                    {":dDate2", criteria.to}});
    // `bal` is an expression rather than a column of cledger, so its type is added by hand; the
    // loop below takes it out of the row as Money.
    FieldTypes types = tableFieldTypes(QStringLiteral("cledger"));
    types.insert(QStringLiteral("bal"), FieldType::Money);
    FamilyRows family;
    family.title = QStringLiteral("Client Ledger From %1 To %2")
                       .arg(displayDate(criteria.from), displayDate(criteria.to));
    family.rows = readRows(q, types);

    ReportRows& rows = family.rows;
    const size_t client = size_t(rows.fieldIndex(QStringLiteral("clrecno")));
    const size_t bal = size_t(rows.fieldIndex(QStringLiteral("bal")));
    // The new field goes last because the loop appends its value to the end of each row; the two
    // must stay in step.
    rows.fields.push_back({QStringLiteral("runbal"), FieldType::Money});
    Money running;
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        std::vector<QVariant>& row = rows.rows[i];
        // Rows are told apart by client record, not code, so two clients sharing a code keep
        // separate balances. With `bal` of 100.00, -40.00 and 25.00, one client's `runbal` reads
        // 100.00, 60.00, 85.00, and the next client starts again from zero.
        if (i == 0 || row[client] != rows.rows[i - 1][client])
            running = Money();
        running += row[bal].value<Money>();
        row.push_back(QVariant::fromValue(running));
    }
    return family;
}
