/*
 * Reads the printable lines of numbered documents, and the reference of a single document, from
 * the pair of tables that the print code selects. sourceOf alone maps a code to its tables and
 * flags, and both public functions call it first, so an unknown code is refused before any query
 * runs. documentSql builds the statement from that choice, and readRows turns the result into
 * typed rows.
 */
#include "reports/DocumentReport.h"

#include "data/Database.h"
#include "data/ModuleCodes.h"
#include "data/Refusal.h"

namespace {

struct DocumentSource {
    const char* header;
    const char* lines;
    bool settles;   // the lines carry the settled bill's reference, not a description
    bool interest;  // only debit notes raised for interest
};

DocumentSource sourceOf(qint64 code) {
    switch (code) {
        case module::kPrintBills:
            return {"bill", "billdet", false, false};
        case module::kPrintDebtorReceipts:
            return {"rct", "rctdet", true, false};
        case module::kPrintCreditNotes:
            return {"cn", "cndet", true, false};
        case module::kPrintDebitNotes:
            return {"dn", "dndet", false, false};
        case module::kPrintDebitNotesForInterestCharges:
            return {"dn", "dndet", false, true};
        default:
            break;
    }
    throw Refusal(QStringLiteral("Report %1 prints no documents").arg(code));
}

// Both joins are left joins, so a document without lines still gives one row, with detamt and desc
// null. Table names cannot be bound as parameters, so they go into the text; they come from the
// literals in sourceOf, while the caller's references are bound.
QString documentSql(const DocumentSource& s) {
    return QStringLiteral(
               "SELECT a.ref, a.ref2, a.chqno, a.date, a.amt, a.remarks, %3 AS \"desc\", "
               "c.amt AS detamt, b.code AS drcode, b.name AS drname, b.add1, b.add2, b.add3, "
               "b.location, b.floor, b.contact, b.acpayno, b.acpayname "
               "FROM %1 a LEFT JOIN ardata b ON (a.arprecno=b.record) "
               "LEFT JOIN %2 c ON (a.record=c.tranrecno) "
               "WHERE %4a.ref BETWEEN :cRef1 AND :cRef2 AND a.ref<>'?' "
               "ORDER BY a.ref, a.record, c.record")
        .arg(QLatin1String(s.header), QLatin1String(s.lines),
             s.settles ? QStringLiteral("c.ref") : QStringLiteral("c.\"desc\""),
             s.interest ? QStringLiteral("a.\"int\"<>0 AND ") : QString());
}

}  // namespace

ReportRows documentRows(Database& db, qint64 code, const QString& refFrom, const QString& refTo) {
    const DocumentSource source = sourceOf(code);
    // The range is inclusive at both ends and compares references as the database orders them; a
    // start that sorts after the end gives no rows.
    Query q = db.query(documentSql(source), {{":cRef1", refFrom}, {":cRef2", refTo}});
    const FieldTypes types = {
        {QStringLiteral("date"), FieldType::Date},
        {QStringLiteral("amt"), FieldType::Money},
        {QStringLiteral("detamt"), FieldType::Money},
    };
    return readRows(q, types);
}

QString documentReference(Database& db, qint64 code, qint64 record) {
    const DocumentSource source = sourceOf(code);
    return db
        .scalar(QStringLiteral("SELECT ref FROM %1 WHERE record=:record")
                    .arg(QLatin1String(source.header)),
                {{":record", record}})
        .toString();
}
