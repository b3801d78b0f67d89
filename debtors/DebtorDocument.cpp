/*
 * Builds debtor documents in memory, either with starting values or from the header and line
 * tables, and compares their lines with the control amount. The document's kind decides which
 * tables are read and, through its line family, which one of the three line vectors is filled and
 * summed. Loading reads the header first, so a missing record throws before any line is read. The
 * lineCounts overloads decide which lines enter the total, and the document checks in
 * DocumentRules use the same overloads.
 */
#include "debtors/DebtorDocument.h"

#include "data/Database.h"
#include "data/DbError.h"

namespace {

DocumentHeader readHeader(Database& db, DocumentKind kind, qint64 record) {
    // A table name cannot be a bound parameter, so %1 is filled from the kind's own table while
    // the record is bound.
    Query q = db.query(QStringLiteral("SELECT arprecno, ref, ref2, chqno, date, amt, remarks "
                                      "FROM %1 WHERE record=:record")
                           .arg(headerTable(kind)),
                       {{":record", record}});
    if (!q.next())
        throw DbError(QStringLiteral("%1 %2 does not exist").arg(headerTable(kind)).arg(record));
    return {.record = record,
            .debtor = q.integer(0),
            .number = q.text(1),
            .ref2 = q.text(2),
            .chqno = q.text(3),
            .date = q.date(4),
            .amount = q.money(5),
            .remarks = q.text(6)};
}

std::vector<ChargeLine> readCharges(Database& db, DocumentKind kind, qint64 record) {
    // The left join keeps a line whose bill item no longer exists; an inner join would drop it and
    // its amount from the document.
    Query q = db.query(
        QStringLiteral("SELECT a.bitemrecno, b.name, a.\"desc\", a.amt, a.acrecno FROM %1 a "
                       "LEFT JOIN billitem b ON a.bitemrecno=b.record "
                       "WHERE a.tranrecno=:record ORDER BY a.record")
            .arg(lineTable(kind)),
        {{":record", record}});
    std::vector<ChargeLine> lines;
    while (q.next())
        lines.push_back({q.integer(0), q.text(1), q.text(2), q.money(3), q.integer(4)});
    return lines;
}

std::vector<SettlementLine> readSettlements(Database& db, DocumentKind kind, qint64 record) {
    Query q = db.query(QStringLiteral("SELECT ref, amt, acrecno FROM %1 WHERE tranrecno=:record "
                                      "ORDER BY record")
                           .arg(lineTable(kind)),
                       {{":record", record}});
    std::vector<SettlementLine> lines;
    while (q.next())
        lines.push_back({q.text(0), q.money(1), q.integer(2)});
    return lines;
}

std::vector<InterestLine> readInterest(Database& db, qint64 record) {
    Query q = db.query(QStringLiteral("SELECT \"desc\", amt, acrecno, osamt, intdyfrom, intdyto, "
                                      "terms, intrate FROM dndet WHERE tranrecno=:record "
                                      "ORDER BY record"),
                       {{":record", record}});
    std::vector<InterestLine> lines;
    while (q.next()) {
        // The fields are filled by position: the SELECT order must stay that of InterestLine's
        // members.
        lines.push_back({q.text(0), q.money(1), q.integer(2), q.money(3), q.date(4), q.date(5),
                         static_cast<int>(q.integer(6)), q.money(7)});
    }
    return lines;
}

// The lineCounts overload is picked by the line type: a charge of 50.00 without a bill item adds
// nothing, while an interest line always adds its amount.
template <class Line>
Money total(const std::vector<Line>& lines) {
    Money sum{};
    for (const Line& line : lines) {
        if (lineCounts(line))
            sum += line.amount;
    }
    return sum;
}

}  // namespace

bool lineCounts(const ChargeLine& line) {
    return line.bitemrecno > 0;
}

bool lineCounts(const SettlementLine& line) {
    return !line.ref.trimmed().isEmpty();
}

// Every interest line is summed, checked and posted: a blank description is
// refused by the checks rather than letting the line slip past them.
bool lineCounts(const InterestLine&) {
    return true;
}

// 100 cents is 1.00, which meets the rule that a control amount be above zero.
DebtorDocument newDocument(DocumentKind kind, const QDate& programDate) {
    return {.kind = kind, .header = {.date = programDate, .amount = Money::fromCents(100)}};
}

DebtorDocument loadDocument(Database& db, DocumentKind kind, qint64 record) {
    DebtorDocument d{.kind = kind, .header = readHeader(db, kind, record)};
    switch (lineFamily(kind)) {
        case LineFamily::Charge:
            d.charges = readCharges(db, kind, record);
            break;
        case LineFamily::Settlement:
            d.settlements = readSettlements(db, kind, record);
            break;
        case LineFamily::Interest:
            d.interest = readInterest(db, record);
            break;
    }
    return d;
}

Money countedTotal(const DebtorDocument& d) {
    switch (lineFamily(d.kind)) {
        case LineFamily::Charge:
            return total(d.charges);
        case LineFamily::Settlement:
            return total(d.settlements);
        case LineFamily::Interest:
            return total(d.interest);
    }
    return {};
}

// Positive when the lines exceed the control amount: counted lines of 60.00 and 45.00 against
// 100.00 give 5.00.
Money documentDifference(const DebtorDocument& d) {
    // Amounts are whole cents, so the difference is already on two decimals:
    // no residue of a floating sum can show as a difference.
    return countedTotal(d) - d.header.amount;
}
