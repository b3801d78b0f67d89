#pragma once

#include "data/LedgerEntries.h"
#include "data/Money.h"

#include <QString>
#include <functional>
#include <vector>

class Database;
struct LedgerDocument;
struct LedgerLine;

// Posts a saved document from its stored header and lines: the entries of
// the lines that count against the debtors' control account, and the total of
// those lines stored as the document's amount. Returns that total. The caller
// removes earlier entries of a changed document first (removeDocumentEntries).
Money postDocument(Database& db, DocumentKind kind, qint64 record);
// The same inside the caller's transaction, which undoes it with the rest of
// the caller's work: a document's save posts it without a savepoint of its own.
Money postDocumentWithin(Database& db, DocumentKind kind, qint64 record);

// Posts a document just saved without its number, drawing the number from
// `draw` as late as the posting allows: a drawn number holds its counter
// until the commit, and every other save of the kind waits for it so long.
// Returns the number.
QString postDocumentDrawingItsNumber(Database& db, DocumentKind kind, qint64 record,
                                     const std::function<QString()>& draw);

// Gives a bill or debit note made by a periodic run its number and posts it
// as a document saved in the entry form is posted. Returns the number.
QString postRunDocumentOnNumbering(Database& db, DocumentKind kind, qint64 record);
// The same with a number the caller drew (nextDocumentNumbers), so that a run
// numbering many documents draws their numbers together; inside the run's
// transaction, without a savepoint per document.
QString postRunDocumentOnNumbering(Database& db, DocumentKind kind, qint64 record,
                                   const QString& number);
// The same for a document the run has read already (DocumentReader::Waiting).
QString postRunDocumentOnNumbering(Database& db, LedgerDocument document,
                                   const std::vector<LedgerLine>& lines, const QString& number);

// Posts a stored client transaction to the clients' and accounts ledgers.
void postClientTransaction(Database& db, qint64 record);
