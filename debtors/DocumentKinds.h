#pragma once

#include "data/LedgerEntries.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Bills and debit notes carry charge lines, receipts and credit notes lines
// that settle bills, interest charges interest lines.
enum class LineFamily { Charge, Settlement, Interest };

// The module codes of the commands that work on one kind; 0 where the kind
// has no such command.
struct DocumentModules {
    qint64 manage = 0;
    qint64 process = 0;
    qint64 add = 0;
    qint64 change = 0;
    qint64 display = 0;
    qint64 remove = 0;
    qint64 removeRange = 0;
    qint64 assign = 0;
    qint64 list = 0;
    qint64 print = 0;
    qint64 select = 0;
    qint64 addLine = 0;
    qint64 changeLine = 0;
    qint64 displayLine = 0;
    qint64 removeLine = 0;
};

struct DocumentKindInfo {
    DocumentKind posting;
    LineFamily family;
    bool interest;
    const char* captionWord;    // "Bills"
    const char* numberCaption;  // "Bill N&umber:"
    const char* amountCaption;  // "A&mount Billed:"
    const char* assignedNoun;   // "Bill", as in "Bill number assigned successfully"
    const char* browserCaption;
    const char* numberColumn;
    const char* lineCaption;  // "Bill", as in "Adding Bill Details"
    const char* stopMessage;  // nullptr when no stop flag of the debtor refuses the kind
    const char* jsonName;     // the kind's name in quillctl's entries
    DocumentModules modules;
};

const DocumentKindInfo& kindInfo(DocumentKind kind);
inline LineFamily lineFamily(DocumentKind kind) {
    return kindInfo(kind).family;
}
QString headerTable(DocumentKind kind);
QString lineTable(DocumentKind kind);

// "Bill number assigned successfully"
QString numberAssignedMessage(DocumentKind kind);
// The kind named in quillctl's entries ("bill", "receipt", ...), if any.
std::optional<DocumentKind> kindFromJsonName(const QString& name);
