/*
 * Posts stored documents and client transactions to the ledgers and gives waiting documents their
 * numbers. A document is read with its lines, laid out by documentEntries and posted, and its
 * header is corrected if the total differs; numbering first puts the number on the header and on
 * the copy in memory. Some functions open their own transaction, while the others refuse to run
 * outside the caller's.
 */
#include "data/LedgerPosting.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/LedgerLayout.h"
#include "data/Numbering.h"
#include "data/Refusal.h"
#include "data/Transaction.h"

#include <utility>
#include <vector>

namespace {

QString headerTable(DocumentKind kind) {
    return QLatin1String(documentTables(kind).header);
}

// A record that is not there ends in a Refusal before anything is written.
void readDocument(Database& db, DocumentKind kind, qint64 record, LedgerDocument& document,
                  std::vector<LedgerLine>& lines) {
    DocumentReader reader(db, kind, record);
    if (!reader.next(document, lines))
        throw Refusal(QStringLiteral("%1 %2 does not exist").arg(headerTable(kind)).arg(record));
}

// The entries come from the document in memory, so changes to its number or interest flag must be
// made before this call.
Money postRead(Database& db, const LedgerDocument& document, const std::vector<LedgerLine>& lines) {
    const DocumentEntries entries = documentEntries(document, lines);
    postDocumentEntries(db, entries);
    // A header storing 120 whose counted lines add up to 150 is updated to 150; one that already
    // agrees costs no statement.
    if (entries.total != document.storedAmount) {
        db.executeQueued(
            QStringLiteral("UPDATE %1 SET amt=:amt WHERE record=:record")
                .arg(headerTable(document.kind)),
            {{":amt", QVariant::fromValue(entries.total)}, {":record", document.record}});
    }
    return entries.total;
}

// A savepoint copies every page its statements change once more; work that a
// caller's transaction already undoes as a whole does without one.
void requireTransaction(Database& db, const char* what) {
    if (!db.inTransaction())
        throw DbError(QStringLiteral("%1 needs the caller's transaction").arg(QLatin1String(what)));
}

}  // namespace

// The transaction opened here is the one postDocumentWithin requires.
Money postDocument(Database& db, DocumentKind kind, qint64 record) {
    Transaction tx(db);
    const Money total = postDocumentWithin(db, kind, record);
    tx.commit();
    return total;
}

Money postDocumentWithin(Database& db, DocumentKind kind, qint64 record) {
    requireTransaction(db, "Posting a document");
    LedgerDocument document;
    std::vector<LedgerLine> lines;
    readDocument(db, kind, record, document, lines);
    return postRead(db, document, lines);
}

// The number is drawn inside the transaction that stores it, so the counter and the document are
// committed together.
QString postRunDocumentOnNumbering(Database& db, DocumentKind kind, qint64 record) {
    Transaction tx(db);
    const QString number =
        postRunDocumentOnNumbering(db, kind, record, nextDocumentNumber(db, kind));
    tx.commit();
    return number;
}

// Reads the document for a caller that has only its record; the overload taking a document makes
// the checks.
QString postRunDocumentOnNumbering(Database& db, DocumentKind kind, qint64 record,
                                   const QString& number) {
    LedgerDocument document;
    std::vector<LedgerLine> lines;
    readDocument(db, kind, record, document, lines);
    return postRunDocumentOnNumbering(db, std::move(document), lines, number);
}

namespace {

// Stores the number on the read document and posts it with that number.
void postNumbered(Database& db, LedgerDocument& document, const std::vector<LedgerLine>& lines,
                  const QString& number) {
    // The ledger rows take their reference from this copy, not from the header row, so without
    // this step they would carry the old number.
    document.number = number;
    db.executeQueued(QStringLiteral("UPDATE %1 SET ref=:ref WHERE record=:record")
                         .arg(headerTable(document.kind)),
                     {{":ref", document.number}, {":record", document.record}});
    postRead(db, document, lines);
}

}  // namespace

QString postDocumentDrawingItsNumber(Database& db, DocumentKind kind, qint64 record,
                                     const std::function<QString()>& draw) {
    requireTransaction(db, "Posting a document");
    LedgerDocument document;
    std::vector<LedgerLine> lines;
    readDocument(db, kind, record, document, lines);
    // The draw comes after the read, so a missing document is refused before a number is taken.
    postNumbered(db, document, lines, draw());
    return document.number;
}

// The document is taken by value because its number and interest flag are changed on the way. All
// refusals come before the first write.
QString postRunDocumentOnNumbering(Database& db, LedgerDocument document,
                                   const std::vector<LedgerLine>& lines, const QString& number) {
    const DocumentKind kind = document.kind;
    if (kind != DocumentKind::Bill && kind != DocumentKind::DebitNote) {
        throw Refusal(QStringLiteral("Only bills and debit notes are numbered by a run"));
    }
    requireTransaction(db, "Numbering a document");
    // Anything but "?" is refused, which keeps a document from being numbered and posted a second
    // time by a run.
    if (document.number != QStringLiteral("?")) {
        throw Refusal(QStringLiteral("%1 %2 is already numbered")
                          .arg(headerTable(kind))
                          .arg(document.record));
    }
    // Only the interest run leaves debit notes waiting for a number; one not
    // marked as such is stored as what it is, so that a rebuild posts it alike.
    if (kind == DocumentKind::DebitNote && !document.interest) {
        // Set before posting, because the flag decides the layout: without it, lines with
        // bitemrecno 0 would be left out and the debtor would owe each line separately instead of
        // one total.
        document.interest = true;
        db.executeQueued(QStringLiteral("UPDATE dn SET \"int\"=1 WHERE record=:record"),
                         {{":record", document.record}});
    }
    postNumbered(db, document, lines, number);
    return document.number;
}

// Posts three rows: the client's, the one on the transaction's own account and the one on the
// clients' control account, which falls back to 999.
void postClientTransaction(Database& db, qint64 record) {
    Transaction tx(db);
    ClientTransactionReader reader(db, record);
    AccountsEntry transaction;
    if (!reader.next(transaction))
        throw Refusal(QStringLiteral("cltran %1 does not exist").arg(record));
    postClientTransactionEntries(
        db,
        clientTransactionEntries(transaction, clientsControlAccount(db, kMissingControlAccount)));
    tx.commit();
}
