/*
 * Reads the documents of one kind for a list, finds the row to stand on after a reread, and tells
 * which commands need a current row. Positions are looked up by record, so they hold when rows
 * were added or removed.
 */
#include "debtors/DocumentBrowser.h"

#include "data/Database.h"

std::vector<DocumentRow> listDocuments(Database& db, DocumentKind kind) {
    QString which;
    // The two kinds share a header table, so its int column tells them apart: 0 is a debit note,
    // any other number interest.
    if (kind == DocumentKind::DebitNote)
        which = QStringLiteral("WHERE a.\"int\"=0 ");
    if (kind == DocumentKind::InterestCharge)
        which = QStringLiteral("WHERE a.\"int\"<>0 ");
    Query q = db.query(QStringLiteral("SELECT a.record, a.date, a.ref, a.amt, b.name FROM %1 a "
                                      "LEFT JOIN ardata b ON a.arprecno=b.record %2"
                                      "ORDER BY a.date, a.record")
                           .arg(headerTable(kind), which));
    std::vector<DocumentRow> rows;
    while (q.next())
        rows.push_back({q.integer(0), q.date(1), q.text(2), q.money(3), q.text(4)});
    return rows;
}

int browserPosition(const std::vector<DocumentRow>& rows, qint64 wanted, qint64 current) {
    if (rows.empty())
        return -1;
    // The whole list is searched for wanted before current is tried. Zero or negative records
    // match nothing: wanted 0 and current 7 lands on record 7.
    for (qint64 record : {wanted, current}) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (record > 0 && rows[i].record == record)
                return static_cast<int>(i);
        }
    }
    return 0;
}

bool mustReread(qint64 currentBefore, qint64 handedBack) {
    return handedBack > 0 && handedBack != currentBefore;
}

bool needsCurrentDocument(qint64 module, DocumentKind kind) {
    const DocumentModules& m = kindInfo(kind).modules;
    return module == m.change || module == m.display || module == m.remove ||
           module == m.removeRange || module == m.assign || module == m.list || module == m.print;
}

QString rangeDeleteQuestion(DocumentKind kind) {
    return QStringLiteral(
               "This function deletes ALL unassigned %1. Are you sure you want to do "
               "this?")
        .arg(kind == DocumentKind::Bill ? QStringLiteral("bills") : QStringLiteral("debit notes"));
}
