/*
 * Writes debtor documents to their header and line tables and keeps the ledger in step through the
 * posting functions. saveDocument drives the path: it locks and checks, writes the header, then
 * the lines that hang on the header's record number, and lastly posts. The document's kind picks
 * the tables and line family, so one path serves each kind. Both the single and the bulk delete
 * run in a transaction of their own, as saving does.
 */
#include "debtors/DocumentStore.h"

#include "data/Database.h"
#include "data/LedgerPosting.h"
#include "data/Numbering.h"
#include "data/Refusal.h"
#include "data/Transaction.h"
#include "debtors/DocumentRules.h"

namespace {

// Wraps the amount in a QVariant so that it can be bound as a query parameter; interest rates are
// bound through it too.
QVariant money(Money m) {
    return QVariant::fromValue(m);
}

// Returns the new record number, which the lines need as their tranrecno. The %2 and %3 parts must
// be filled or left empty together: for an interest kind they add the column "int" and its value
// 1, and one without the other would give unequal column and value lists.
qint64 insertHeader(Database& db, const DebtorDocument& d, const QDate& date) {
    const bool interest = kindInfo(d.kind).interest;
    return db.insertRecord(
        QStringLiteral("INSERT INTO %1 (arprecno, ref, ref2, date, amt, remarks%2) "
                       "VALUES (:arprecno, :ref, :ref2, :date, :amt, :remarks%3)")
            .arg(headerTable(d.kind), interest ? QStringLiteral(", \"int\"") : QString(),
                 interest ? QStringLiteral(", 1") : QString()),
        {{":arprecno", d.header.debtor},
         {":ref", d.header.number},
         {":ref2", optionalText(d.header.ref2)},
         {":date", date},
         {":amt", money(d.header.amount)},
         {":remarks", optionalText(d.header.remarks)}});
}

// Only the fields the entry form edits: another workstation may have changed the rest.
void updateHeader(Database& db, const DebtorDocument& d, const QDate& date) {
    // The amount is left out of the update on purpose: it follows from the lines, and for a
    // document numbered "?" storeTotal writes it afterwards.
    const int changed = db.execute(
        QStringLiteral("UPDATE %1 SET arprecno=:arprecno, ref=:ref, ref2=:ref2, date=:date, "
                       "remarks=:remarks WHERE record=:record")
            .arg(headerTable(d.kind)),
        {{":arprecno", d.header.debtor},
         {":ref", d.header.number},
         {":ref2", optionalText(d.header.ref2)},
         {":date", date},
         {":remarks", optionalText(d.header.remarks)},
         {":record", d.header.record}});
    // No row matched means the header is gone. Throwing here comes before any line is written, so
    // no lines are stored for a header that does not exist.
    if (changed != 1) {
        throw Refusal(QStringLiteral("%1 %2 does not exist any more")
                          .arg(headerTable(d.kind))
                          .arg(d.header.record));
    }
}

void writeLines(Database& db, qint64 record, const std::vector<ChargeLine>& lines,
                const QString& table) {
    const QString sql = QStringLiteral(
                            "INSERT INTO %1 (tranrecno, bitemrecno, \"desc\", amt, "
                            "acrecno) VALUES (:tranrecno, :bitem, :desc, :amt, :acrecno)")
                            .arg(table);
    for (const ChargeLine& line : lines) {
        // Lines that do not count are skipped without an error, so fewer rows may be stored than
        // the document holds.
        if (!lineCounts(line))
            continue;
        db.executeQueued(sql, {{":tranrecno", record},
                               {":bitem", line.bitemrecno},
                               {":desc", optionalText(line.desc)},
                               {":amt", money(line.amount)},
                               {":acrecno", line.acrecno}});
    }
}

void writeLines(Database& db, qint64 record, const std::vector<SettlementLine>& lines,
                const QString& table) {
    const QString sql = QStringLiteral(
                            "INSERT INTO %1 (tranrecno, ref, amt, acrecno) "
                            "VALUES (:tranrecno, :ref, :amt, :acrecno)")
                            .arg(table);
    for (const SettlementLine& line : lines) {
        if (!lineCounts(line))
            continue;
        db.executeQueued(sql, {{":tranrecno", record},
                               {":ref", line.ref},
                               {":amt", money(line.amount)},
                               {":acrecno", line.acrecno}});
    }
}

// Interest lines go in without the lineCounts test that the charge and settlement lines pass
// through.
void writeLines(Database& db, qint64 record, const std::vector<InterestLine>& lines) {
    for (const InterestLine& line : lines)
        insertInterestLine(db, record, line);
}

void writeLines(Database& db, const DebtorDocument& d, qint64 record) {
    // Only the vector of the kind's own family is read; the other two are ignored even if filled.
    // There is no default branch, so a new family needs its case here or its lines would not be
    // written.
    switch (lineFamily(d.kind)) {
        case LineFamily::Charge:
            writeLines(db, record, d.charges, lineTable(d.kind));
            break;
        case LineFamily::Settlement:
            writeLines(db, record, d.settlements, lineTable(d.kind));
            break;
        case LineFamily::Interest:
            writeLines(db, record, d.interest);
            break;
    }
}

// Sets the header amount from the counted lines, for a document that is not posted yet.
void storeTotal(Database& db, const DebtorDocument& d, qint64 record) {
    db.execute(
        QStringLiteral("UPDATE %1 SET amt=:amt WHERE record=:record").arg(headerTable(d.kind)),
        {{":amt", money(countedTotal(d))}, {":record", record}});
}

}  // namespace

QString drawDocumentNumber(Database& db, DocumentKind kind) {
    return nextDocumentNumber(db, postingKind(kind));
}

SavedDocument saveDocument(Database& db, const DebtorDocument& document, const QDate& programDate) {
    // The steps below belong together: a Refusal thrown by any of them leaves the function before
    // tx.commit() is reached.
    Transaction tx(db);
    // A typed number is checked free below; one drawn from the counter is
    // locked as it is drawn, so saves that draw theirs check in parallel.
    if (!document.header.number.trimmed().isEmpty())
        lockDocumentNumbers(db, postingKind(document.kind));
    // The check has to come after the lock, or another save could take the typed number between
    // the check and the write. It also comes before the first write.
    if (const QString problem = documentProblem(db, document, programDate); !problem.isEmpty())
        throw Refusal(problem);
    DebtorDocument d = document;
    const bool adding = d.header.record == 0;
    const QDate date = documentDate(d.header.date, programDate);
    SavedDocument saved{.record = d.header.record, .number = d.header.number};
    // Only a new document with a blank number, spaces included, draws one. A typed "?" is not
    // blank, so it draws nothing and is kept as the number.
    saved.autoNumbered = adding && d.header.number.trimmed().isEmpty();
    if (adding) {
        saved.record = insertHeader(db, d, date);
    } else {
        updateHeader(db, d, date);
        // The earlier entries must go before the new lines are written and posted, or the document
        // would count in the ledger twice.
        removeDocumentEntries(db, postingKind(d.kind), saved.record);
    }
    writeLines(db, d, saved.record);
    if (saved.autoNumbered) {
        // The drawing is handed over as a callback, so the number is taken during posting, after
        // header and lines are written. Until then the header holds the blank number it was
        // inserted with.
        saved.number = postDocumentDrawingItsNumber(db, postingKind(d.kind), saved.record,
                                                    [&] { return drawDocumentNumber(db, d.kind); });
    } else if (d.header.number.trimmed() == QLatin1String("?")) {
        // A document waiting for its number is posted when number assignment
        // gives it one; posting it now would post it twice.
        storeTotal(db, d, saved.record);
    } else {
        postDocumentWithin(db, postingKind(d.kind), saved.record);
    }
    tx.commit();
    return saved;
}

// Unlike updateHeader, this does not look at the number of rows changed, so a header that is
// already gone raises no refusal here.
void deleteDocument(Database& db, DocumentKind kind, qint64 record) {
    Transaction tx(db);
    removeDocumentEntries(db, postingKind(kind), record);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE record=:record").arg(headerTable(kind)),
               {{":record", record}});
    tx.commit();
}

// Interest lines always go to dndet and name no bill item, hence the fixed 0 for bitemrecno. The
// note argument is the record number of the header the line belongs to.
void insertInterestLine(Database& db, qint64 note, const InterestLine& line) {
    db.executeQueued(
        QStringLiteral(
            "INSERT INTO dndet (tranrecno, bitemrecno, \"desc\", amt, acrecno, osamt, intdyfrom, "
            "intdyto, terms, intrate) VALUES (:tranrecno, 0, :desc, :amt, :acrecno, :osamt, :from, "
            ":to, :terms, :rate)"),
        {{":tranrecno", note},
         {":desc", optionalText(line.desc)},
         {":amt", money(line.amount)},
         {":acrecno", line.acrecno},
         {":osamt", money(line.outstanding)},
         {":from", line.from},
         {":to", line.to},
         {":terms", line.terms},
         {":rate", money(line.rate)}});
}

int deleteUnassignedDocuments(Database& db, DocumentKind kind) {
    if (kind != DocumentKind::Bill && kind != DocumentKind::InterestCharge)
        throw Refusal(QStringLiteral("Only bills and interest charges are made without numbers"));
    // The same condition selects the headers for both deletes below, so the lines removed are
    // those of the headers removed. For interest charges it also asks for the "int" mark that
    // insertHeader sets, which leaves other documents of that table alone.
    const QString which = kind == DocumentKind::Bill ? QStringLiteral("ref='?'")
                                                     : QStringLiteral("\"int\"<>0 AND ref='?'");
    Transaction tx(db);
    // Lines go first because they are found through their headers; once those were deleted the
    // subselect would find nothing.
    db.execute(QStringLiteral("DELETE FROM %1 WHERE tranrecno IN (SELECT record FROM %2 WHERE %3)")
                   .arg(lineTable(kind), headerTable(kind), which));
    // Counts headers, not lines: three waiting bills with eight lines between them return 3.
    const int removed =
        db.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(headerTable(kind), which));
    tx.commit();
    return removed;
}
