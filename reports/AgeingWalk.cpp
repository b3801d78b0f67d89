/*
 * Reads the debtors' ledger in one sorted pass and works out how old each debt is.
 * readDebtorLedgers() cuts the stream of joined rows into debtors, and settlementGroups() cuts a
 * debtor's rows into runs of one settled reference. Both compare neighbouring rows only, so they
 * rely on the query's sort order. balanceByAge() then adds the groups up by age.
 */
#include "reports/AgeingWalk.h"

#include "data/CodeRange.h"
#include "data/Database.h"
#include "data/Transaction.h"

Money DebtorLedger::balance() const {
    Money sum;
    for (const DebtorLedgerRow& row : rows)
        sum += row.amt;
    return sum;
}

QString debtorGroupCode(const QString& clcode, const QString& drcode) {
    constexpr int kClientCodeWidth = 15;
    // Padding does not shorten: a client code longer than the width is kept whole.
    return clcode.leftJustified(kClientCodeWidth) + drcode;
}

namespace {

// These are the column positions in the SELECT list below and must stay in its order; a column
// added in the middle of one has to be added at the same place in the other.
enum Column {
    Record,
    Arprecno,
    Ref,
    Ref2,
    Chqno,
    Date,
    Amt,
    Trantype,
    Tranrecno,
    Isint,
    Settles,
    Debtor,
    Drcode,
    Drname,
    Location,
    Floor,
    Clcode,
    Clname,
    Propname,
    Add1,
    Add2,
    Add3,
    Contact,
    Remindint,
    Fileref,
    Lttrtype,
    Softdate,
    Circular,
};

// An empty ref2 names no bill, the same as a missing one.
QString ledgerSql(bool dueDay) {
    // A bill "B1" settles B1, a receipt "R7" with ref2 "B1" also settles B1, and with an empty
    // ref2 it settles R7. Sorting by b.record after the codes keeps two debtors with equal codes
    // apart, and sorting by settles next puts each group's rows side by side.
    return QStringLiteral(
               "SELECT a.record, a.arprecno, a.ref, a.ref2, a.chqno, a.date, a.amt, a.trantype, "
               "a.tranrecno, a.isint, "
               "CASE WHEN a.trantype IN ('BL','DROB','DN') THEN a.ref "
               "ELSE coalesce(NULLIF(a.ref2,''), a.ref) END AS settles, "
               "b.record, b.code, b.name, b.location, b.floor, c.code, c.name, c.propname, "
               "b.add1, b.add2, b.add3, b.contact, b.remindint, b.fileref, b.lttrtype, "
               "b.softdate, b.circular "
               "FROM arledger a JOIN ardata b ON (a.arprecno=b.record) "
               "JOIN client c ON (b.clrecno=c.record) "
               "WHERE b.code BETWEEN :cCode1 AND :cCode2 AND c.code BETWEEN :cClcode1 AND "
               ":cClcode2 AND a.date<=:dDate%1 "
               "ORDER BY c.code, b.code, b.record, settles, a.date, a.record")
        .arg(dueDay ? QStringLiteral(" AND b.dueday<=:nDueday") : QString());
}

void readDebtor(const Query& q, DebtorLedger& d) {
    d.record = q.integer(Debtor);
    d.drcode = q.text(Drcode);
    d.drname = q.text(Drname);
    d.location = q.text(Location);
    d.floor = q.text(Floor);
    d.clcode = q.text(Clcode);
    d.clname = q.text(Clname);
    d.propname = q.text(Propname);
    d.add1 = q.text(Add1);
    d.add2 = q.text(Add2);
    d.add3 = q.text(Add3);
    d.contact = q.text(Contact);
    d.remindint = q.text(Remindint);
    d.fileref = q.text(Fileref);
    d.lttrtype = q.text(Lttrtype);
    d.softdate = q.date(Softdate);
    d.circular = q.boolean(Circular);
    // The same object serves one debtor after another, so the rows of the previous one must go.
    d.rows.clear();
}

DebtorLedgerRow readRow(const Query& q) {
    // The values fill the struct by position, so they follow the order of its members.
    return {q.integer(Record),    q.integer(Arprecno), q.text(Ref),    q.text(Ref2),
            q.text(Chqno),        q.date(Date),        q.money(Amt),   q.text(Trantype),
            q.integer(Tranrecno), q.boolean(Isint),    q.text(Settles)};
}

}  // namespace

void readDebtorLedgers(Database& db, const DebtorLedgerSelection& s,
                       const std::function<void(const DebtorLedger&)>& each) {
    SqlParams params = {{":cCode1", rangeStart(s.ranges.debtorFrom)},
                        {":cCode2", rangeEnd(s.ranges.debtorTo)},
                        {":cClcode1", rangeStart(s.ranges.clientFrom)},
                        {":cClcode2", rangeEnd(s.ranges.clientTo)},
                        {":dDate", s.asAt}};
    // Bound only when the SQL text contains :nDueday, which depends on the same test.
    if (s.maxDueDay)
        params.emplace_back(":nDueday", *s.maxDueDay);
    ReadScope scope(db);
    {
        Query q = db.stream(ledgerSql(s.maxDueDay.has_value()), params);
        DebtorLedger debtor;
        bool any = false;
        while (q.next()) {
            // A change of debtor record ends the ledger being collected. The callback gets a
            // reference to an object that is refilled afterwards, so it must copy what it wants to
            // keep.
            if (!any || q.integer(Debtor) != debtor.record) {
                if (any)
                    each(debtor);
                readDebtor(q, debtor);
                any = true;
            }
            debtor.rows.push_back(readRow(q));
        }
        // The last debtor has no following row to end it and is delivered here; without any rows
        // nothing is delivered.
        if (any)
            each(debtor);
    }
    // The inner block has ended the query by now, before the scope is closed.
    scope.close();
}

int ageBucket(int days) {
    // The limits belong to the younger bucket: 30 days gives 0, 31 gives 1, 120 gives 3 and 121
    // gives 4.
    if (days <= 30)
        return 0;
    if (days <= 60)
        return 1;
    if (days <= 90)
        return 2;
    if (days <= 120)
        return 3;
    return 4;
}

// As at 30 April, rows for B1 of 500.00 on 1 March and -200.00 on 20 March, then B2 of 100.00 on
// 25 April, give two groups: rows 0 to 2 (end not included) with 300.00, 60 days and bucket 1, and
// row 2 with 100.00, 5 days and bucket 0.
std::vector<SettlementGroup> settlementGroups(const DebtorLedger& debtor, const QDate& asAt) {
    std::vector<SettlementGroup> groups;
    const std::vector<DebtorLedgerRow>& rows = debtor.rows;
    size_t begin = 0;
    while (begin < rows.size()) {
        SettlementGroup g;
        g.first = begin;
        // Starting from the as-at date means a group without a valid date counts as 0 days old,
        // and the days cannot become negative.
        g.earliest = asAt;
        size_t end = begin;
        // Starts at the group's own first row, so each pass takes at least one row and the outer
        // loop moves on.
        for (; end < rows.size() && rows[end].settles == rows[begin].settles; ++end) {
            g.sum += rows[end].amt;
            if (rows[end].date.isValid() && rows[end].date < g.earliest)
                g.earliest = rows[end].date;
        }
        g.end = end;
        g.days = int(g.earliest.daysTo(asAt));
        g.bucket = ageBucket(g.days);
        groups.push_back(g);
        begin = end;
    }
    return groups;
}

Money AgeSpread::total() const {
    Money sum;
    for (const Money& m : age)
        sum += m;
    return sum;
}

AgeSpread balanceByAge(const std::vector<SettlementGroup>& groups) {
    AgeSpread spread;
    // Groups of 300.00 in bucket 2 and -50.00 in bucket 4 give -50.00 in bucket 0 and 300.00 in
    // bucket 2, a total of 250.00.
    for (const SettlementGroup& g : groups)
        spread.age[size_t(g.open() ? g.bucket : 0)] += g.sum;
    return spread;
}
