#pragma once

#include "data/Money.h"
#include "debtors/DocumentKinds.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;

// A bill or debit note line. It counts only when it names a bill item.
struct ChargeLine {
    qint64 bitemrecno = 0;
    QString bitemName{};
    QString desc{};
    Money amount{};
    qint64 acrecno = 0;
};

// A receipt or credit note line: `ref` is the number of the bill it settles.
// It counts only when `ref` is not blank.
struct SettlementLine {
    QString ref{};
    Money amount{};
    qint64 acrecno = 0;
};

// An interest charge line: the interest charged on an overdue amount for the
// days from `from` to `to`.
struct InterestLine {
    QString desc{};
    Money amount{};
    qint64 acrecno = 0;
    Money outstanding{};
    QDate from{};
    QDate to{};
    int terms = 0;
    Money rate{};  // per cent a year, two decimals
};

struct DocumentHeader {
    qint64 record = 0;  // 0 until the document is saved
    qint64 debtor = -1;
    QString number{};  // blank in a new document: drawn on save
    QString ref2{};
    QString chqno{};
    QDate date{};
    Money amount{};  // the control amount while entered, the lines' total once saved
    QString remarks{};
};

// A document as the entry form holds it: its header and the working copy of
// its lines. Only the vector of the kind's line family is used. Nothing of it
// reaches the tables before saveDocument.
struct DebtorDocument {
    DocumentKind kind = DocumentKind::Bill;
    DocumentHeader header{};
    std::vector<ChargeLine> charges{};
    std::vector<SettlementLine> settlements{};
    std::vector<InterestLine> interest{};
};

bool lineCounts(const ChargeLine& line);
bool lineCounts(const SettlementLine& line);
bool lineCounts(const InterestLine& line);

// A new document of the kind: dated the program date, control amount 1.00.
DebtorDocument newDocument(DocumentKind kind, const QDate& programDate);
// The stored document with its lines in the order they were written.
DebtorDocument loadDocument(Database& db, DocumentKind kind, qint64 record);

// The total of the lines that count.
Money countedTotal(const DebtorDocument& document);
// The counted lines' total minus the control amount; the document may be
// saved only while it is zero.
Money documentDifference(const DebtorDocument& document);
