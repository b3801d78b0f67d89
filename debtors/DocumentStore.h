#pragma once

#include "debtors/DebtorDocument.h"

#include <QDate>
#include <QString>
#include <stdexcept>

class Database;

// A document that fails a check of the entry form; nothing of it was written.
class DocumentRefused : public std::runtime_error {
  public:
    explicit DocumentRefused(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromStdString(what()); }
};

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
// date is the program date. Throws DocumentRefused when a
// check of the forms fails.
SavedDocument saveDocument(Database& db, const DebtorDocument& document, const QDate& programDate);

// Deletes a document with its lines and ledger entries, in one transaction.
void deleteDocument(Database& db, DocumentKind kind, qint64 record);

// Deletes every bill, or every interest charge, still waiting for its number
// ("?") with its lines, in one transaction. Returns how many went.
int deleteUnassignedDocuments(Database& db, DocumentKind kind);

// The next number of the kind's counter; the one place documents draw numbers.
QString drawDocumentNumber(Database& db, DocumentKind kind);
