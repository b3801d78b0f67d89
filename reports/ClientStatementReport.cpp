/*
 * The month's bank-account rows and one brought-forward row per client are read in client code
 * order and added up into seven totals, which are written out as lines of text when the code
 * changes. Amounts keep the sign of debit minus credit throughout, so money paid out is negative
 * and balances are reached by adding alone. Only one client's details and totals are held at a
 * time, which works because the query sorts by client code first.
 */
#include "reports/ClientStatementReport.h"

#include "data/CodeRange.h"
#include "data/Database.h"
#include "data/DateUtil.h"

namespace {

// The bank-account rows of the month and, per client, the bank accounts'
// whole history before it. For the whole office, naming the bank accounts'
// records lets the store walk only their entries (a fifth of the ledger)
// instead of every entry of every client; for a range of clients, their own
// entries are fewer.
QString bankRowsSql(bool wholeOffice) {
    // The brought-forward half groups by client code alone, so the names and addresses go through
    // min() to give one value per group. Its columns must match the first half's in number and
    // order, since the UNION takes its names from there. Receipts of type RT are marked 'B' here,
    // and statementBucket reads that mark before it looks at the type.
    return QStringLiteral(
               "SELECT b.code AS clcode, b.name AS clname, b.add1, b.add2, b.add3, b.propname, "
               "a.trantype, a.debit-a.credit AS amt, c.code AS accode, c.name AS acname, "
               "CASE WHEN a.trantype='RT' THEN 'B' ELSE 'C' END AS sortorder "
               "FROM acledger a JOIN client b ON (a.clrecno=b.record) "
               "JOIN account c ON (a.acrecno=c.record) "
               "WHERE a.date BETWEEN :dDate1 AND :dDate2 AND b.code BETWEEN :cCode1 AND :cCode2 "
               "AND c.actype='BK' "
               "UNION ALL "
               "SELECT b.code, min(b.name), min(b.add1), min(b.add2), min(b.add3), "
               "min(b.propname), NULL, coalesce(sum(a.debit-a.credit), 0), min(c.code), "
               "min(c.name), 'A' "
               "FROM acledger a JOIN client b ON (a.clrecno=b.record) "
               "JOIN account c ON (a.acrecno=c.record) "
               "WHERE %1a.date<:dDate1 AND b.code BETWEEN :cCode1 AND :cCode2 AND c.actype='BK' "
               "GROUP BY b.code "
               "ORDER BY clcode, sortorder, trantype")
        .arg(wholeOffice ? QStringLiteral(
                               "a.acrecno IN (SELECT record FROM account WHERE actype='BK') AND ")
                         : QString());
}

// These names serve both as columns of the query and as the first fields of the output. The client
// code must stay first, because the reading loop compares details.front() with the code of the
// next row to see where a client ends.
const QStringList kDetails = {"clcode", "clname",   "add1",   "add2",
                              "add3",   "propname", "accode", "acname"};

// The field order here is the order in which appendSummary fills a row: the details, then five
// more values. A field added or moved in one must be changed in the other.
ReportRows summaryShape() {
    ReportRows rows;
    for (const QString& f : kDetails)
        rows.fields.push_back({f, FieldType::Text});
    rows.fields.push_back({QStringLiteral("trantype"), FieldType::Text});
    rows.fields.push_back({QStringLiteral("desc"), FieldType::Text});
    rows.fields.push_back({QStringLiteral("amt"), FieldType::Money});
    rows.fields.push_back({QStringLiteral("sortorder"), FieldType::Text});
    rows.fields.push_back({QStringLiteral("camt"), FieldType::Text});
    return rows;
}

// Every line repeats the client's details, so each output row stands by itself. Of the five values
// after them only the description and the amount text are filled; trantype, amt and sortorder stay
// null.
void appendSummary(ReportRows& out, const std::vector<QVariant>& details,
                   const StatementTotals& totals) {
    for (const auto& [desc, camt] : statementLines(totals)) {
        std::vector<QVariant> row = details;
        row.insert(row.end(), {QVariant(), desc, QVariant(), QVariant(), camt});
        out.rows.push_back(std::move(row));
    }
}

// Both ends are included, and the range follows the order of the enumerators. Receipts and
// payments must therefore each stay an unbroken run in StatementBucket.
Money sum(const StatementTotals& t, StatementBucket first, StatementBucket last) {
    Money total;
    for (size_t b = size_t(first); b <= size_t(last); ++b)
        total += t[b];
    return total;
}

}  // namespace

StatementBucket statementBucket(const QString& sortorder, const QString& trantype, Money amt) {
    if (sortorder == QLatin1String("A"))
        return StatementBucket::BroughtForward;
    if (sortorder == QLatin1String("B"))
        return trantype == QLatin1String("RT") ? StatementBucket::ReceiptsFromDebtors
                                               : StatementBucket::OtherReceipts;
    // For this type the sign decides the side: an amount of 500.00 is a receipt from the client,
    // and -500.00 is a payment to the client.
    if (trantype == QLatin1String("CL"))
        return amt > Money() ? StatementBucket::ReceiptsFromClient
                             : StatementBucket::PaymentsToClient;
    if (trantype == QLatin1String("CON"))
        return StatementBucket::PaymentsToContractors;
    // Whatever type is left lands here with its sign kept, so a positive amount lowers the
    // payments total.
    return StatementBucket::OtherPayments;
}

// Payments arrive as negative totals and are printed that way, so the amount retained is a plain
// sum. With 100.00 brought forward, receipts of 50.00 and payments of -30.00, the lines show
// 150.00 after receipts and 120.00 retained.
std::vector<std::pair<QString, QString>> statementLines(const StatementTotals& t) {
    using B = StatementBucket;
    const auto amount = [](Money m) { return m.toDisplay(); };
    const auto at = [&t](B b) { return t[size_t(b)]; };
    const QString dashes(20, QLatin1Char('-'));
    const QString doubles(12, QLatin1Char('='));
    const Money broughtForward = at(B::BroughtForward);
    const Money receipts = sum(t, B::ReceiptsFromClient, B::OtherReceipts);
    const Money payments = sum(t, B::PaymentsToClient, B::OtherPayments);
    return {
        {QStringLiteral("Balance B/F From Last Month"), amount(broughtForward)},
        {QString(), dashes},
        {QString(), amount(broughtForward)},
        {QStringLiteral("Add: Receipts"), QString()},
        {QString(), dashes},
        {QStringLiteral("Receipts From Client"), amount(at(B::ReceiptsFromClient))},
        {QStringLiteral("Receipts From Debtors"), amount(at(B::ReceiptsFromDebtors))},
        {QStringLiteral("Other Receipts"), amount(at(B::OtherReceipts))},
        {QString(), dashes},
        {QString(), amount(receipts)},
        {QString(), dashes},
        {QString(), amount(broughtForward + receipts)},
        {QStringLiteral("Less: Payments"), QString()},
        {QString(), dashes},
        {QStringLiteral("Payments To Client"), amount(at(B::PaymentsToClient))},
        {QStringLiteral("Payments To Contractors"), amount(at(B::PaymentsToContractors))},
        {QStringLiteral("Other Payments"), amount(at(B::OtherPayments))},
        {QString(), dashes},
        {QString(), amount(payments)},
        {QString(), dashes},
        {QStringLiteral("Amount Retained"), amount(broughtForward + receipts + payments)},
        {QString(), doubles},
    };
}

FamilyRows clientStatementRows(Database& db, const ReportCriteria& criteria) {
    // The period runs from the first of the month to `criteria.to` itself, not to the month's end:
    // a closing date of 15 March takes in 1 to 15 March, and everything before 1 March is brought
    // forward.
    const QDate month = firstOfMonth(criteria.to);
    FamilyRows family;
    family.title = QStringLiteral("STATEMENT OF ACCOUNT FOR THE MONTH OF %1 %2")
                       .arg(monthName(month.month(), QStringLiteral("eng")).toUpper())
                       .arg(month.year());
    family.rows = summaryShape();

    const QString from = rangeStart(criteria.clientFrom);
    const QString to = rangeEnd(criteria.clientTo);
    // The limits are compared with what blank ones turn into, so the choice of query follows the
    // range really asked for. It changes only how the brought-forward rows are found, not which
    // rows count.
    const bool wholeOffice = from == rangeStart({}) && to == rangeEnd({});
    Query q = db.query(
        bankRowsSql(wholeOffice),
        {{":cCode1", from}, {":cCode2", to}, {":dDate1", month}, {":dDate2", criteria.to}});
    const int clcode = q.columnIndex(QStringLiteral("clcode"));
    std::vector<QVariant> details;
    StatementTotals totals{};
    while (q.next()) {
        const QString client = q.text(clcode);
        // Empty details mean that no client has been started yet. Otherwise a changed code closes
        // the client before, whose lines must be written before the details and totals are
        // replaced.
        if (details.empty() || details.front().toString() != client) {
            if (!details.empty())
                appendSummary(family.rows, details, totals);
            details.clear();
            for (const QString& f : kDetails)
                details.push_back(q.text(f));
            totals = {};
        }
        // A row of nothing moves no money and is never counted.
        const Money amt = q.money(QStringLiteral("amt"));
        // The client's details are already taken by now, so a client with nothing but zero amounts
        // still gets its summary lines.
        if (!amt.isZero())
            totals[size_t(statementBucket(q.text(QStringLiteral("sortorder")),
                                          q.text(QStringLiteral("trantype")), amt))] += amt;
    }
    // No later row closes the last client, so it is written here. When the query returned nothing,
    // details is still empty and no lines are added.
    if (!details.empty())
        appendSummary(family.rows, details, totals);
    return family;
}
