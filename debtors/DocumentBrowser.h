#pragma once

#include "data/Money.h"
#include "debtors/DocumentKinds.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;

// One row of the document browser; unassigned documents show "?" as number.
struct DocumentRow {
    qint64 record = 0;
    QDate date{};
    QString number{};
    Money amount{};
    QString debtorName{};
};

// The documents of one kind, numbered and unassigned, by date. Debit notes
// and interest charges share their table and never show in each other's list.
std::vector<DocumentRow> listDocuments(Database& db, DocumentKind kind);

// Where the list stands after it is read again: on `wanted` when it is there,
// else on `current`, else on the first row; -1 for an empty list.
int browserPosition(const std::vector<DocumentRow>& rows, qint64 wanted, qint64 current = 0);

// After the entry form of Add or Change closes, the list is read again and
// positioned on the document the form handed back when it differs from the
// one that was current.
bool mustReread(qint64 currentBefore, qint64 handedBack);

// Commands that need a current document.
bool needsCurrentDocument(qint64 module, DocumentKind kind);

// "This function deletes ALL unassigned bills. Are you sure you want to do this?"
QString rangeDeleteQuestion(DocumentKind kind);
