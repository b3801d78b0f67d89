#pragma once

#include "data/Refusal.h"
#include "debtors/DebtorDocument.h"

#include <QDate>
#include <QString>

class Database;

struct SavedDocument {
    qint64 record = 0;
    QString number{};
    bool autoNumbered = false;  // the number was drawn by this save
};

// Saves a new (header.record 0) or changed document in one transaction: draws
// the number when it is blank, writes the header and the lines that count,
// removes a changed document's earlier lines and ledger entries and posts it
// again. A document still waiting for its number ("?") keeps waiting: its
// lines and total are written, its entries come with its number. A blank
// date is the program date. Throws a Refusal, with nothing
// written, when a check of the forms fails.
SavedDocument saveDocument(Database& db, const DebtorDocument& document, const QDate& programDate);

// Deletes a document with its lines and ledger entries, in one transaction.
void deleteDocument(Database& db, DocumentKind kind, qint64 record);

// One line of an interest debit note; the entry form and the interest run both
// write them through here.
void insertInterestLine(Database& db, qint64 note, const InterestLine& line);

// Deletes every bill, or every interest charge, still waiting for its number
// ("?") with its lines, in one transaction. Returns how many went.
int deleteUnassignedDocuments(Database& db, DocumentKind kind);

// The next number of the kind's counter; the one place documents draw numbers.
QString drawDocumentNumber(Database& db, DocumentKind kind);
