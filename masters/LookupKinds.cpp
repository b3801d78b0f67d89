/*
 * Describes the program's pick lists as data: a number, captions and a query for each. A caller
 * gets a list with lookupKind and passes it to lookupRows, which reads the result by position.
 * Every query must therefore return three columns in the same order: code or reference, name,
 * client's name.
 */
#include "masters/LookupKinds.h"

#include "data/Database.h"
#include "data/LookupLists.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

// The empty third column stands where the debtor list has its client's name, so that lookupRows
// can read each list alike.
QString codeList(const char* table) {
    return QStringLiteral("SELECT code, name, '' AS clname FROM %1 ORDER BY code")
        .arg(QLatin1String(table));
}

// Numbered documents only: a run's documents waiting for a number carry "?".
QString documentList(const char* table) {
    // The left join keeps a document in the list, without a name, when its debtor record is not
    // found.
    return QStringLiteral(
               "SELECT a.ref, b.name, '' AS clname FROM %1 a LEFT JOIN ardata b "
               "ON (a.arprecno=b.record) WHERE a.ref<>'?' ORDER BY a.ref")
        .arg(QLatin1String(table));
}

// The captions are built from the noun: "Credit Note" gives "Selection for Credit Notes" and
// "Credit Note Number". A noun with an irregular plural would need its own entry.
LookupKind documentKind(int number, const QString& noun, const char* table) {
    return {number,
            QStringLiteral("Selection for ") + noun + QStringLiteral("s"),
            documentList(table),
            noun + QStringLiteral(" Number"),
            QStringLiteral("Debtor's Name"),
            false};
}

// The array size must follow the number of entries: one too many does not compile, but one too few
// leaves a blank kind at the end that lookupKind would also search.
const std::array<LookupKind, 10>& kinds() {
    static const QString code = QStringLiteral("Code");
    static const QString name = QStringLiteral("Name");
    static const std::array<LookupKind, 10> all = {{
        {lookupNumber(LookupList::Clients), QStringLiteral("Selection for Clients"),
         codeList("client"), code, name, false},
        {lookupNumber(LookupList::Accounts), QStringLiteral("Selection for Accounts"),
         codeList("account"), code, name, false},
        {lookupNumber(LookupList::Debtors), QStringLiteral("Selection for Debtors"),
         QStringLiteral("SELECT a.code, a.name, b.name AS clname FROM ardata a LEFT JOIN client b "
                        "ON (a.clrecno=b.record) ORDER BY a.code"),
         code, name, true},
        {lookupNumber(LookupList::BillItems), QStringLiteral("Selection for Billing Items"),
         codeList("billitem"), code, name, false},
        {lookupNumber(LookupList::AdjustmentTypes),
         QStringLiteral("Selection for Adjustment Types"), codeList("adjtype"), code, name, false},
        documentKind(lookupNumber(LookupList::Bills), QStringLiteral("Bill"), "bill"),
        documentKind(lookupNumber(LookupList::Receipts), QStringLiteral("Receipt"), "rct"),
        documentKind(lookupNumber(LookupList::CreditNotes), QStringLiteral("Credit Note"), "cn"),
        documentKind(lookupNumber(LookupList::DebitNotes), QStringLiteral("Debit Note"), "dn"),
        // Interest debit notes are reviewed before they are numbered, so the
        // unnumbered ones are listed too.
        {lookupNumber(LookupList::InterestDebitNotes),
         QStringLiteral("Selection for Interest Debit Notes"),
         QStringLiteral("SELECT a.ref, b.name, '' AS clname FROM dn a LEFT JOIN ardata b "
                        "ON (a.arprecno=b.record) WHERE a.\"int\"<>0 ORDER BY a.ref"),
         QStringLiteral("Interest Debit Note Number"), QStringLiteral("Debtor's Name"), false},
    }};
    return all;
}

}  // namespace

// The reference points into a static array, so it stays valid after the call. An unknown number
// throws instead of returning an empty list.
const LookupKind& lookupKind(int number) {
    for (const LookupKind& kind : kinds()) {
        if (kind.number == number)
            return kind;
    }
    throw std::out_of_range("no pick list " + std::to_string(number));
}

std::vector<LookupRow> lookupRows(Database& db, const LookupKind& kind) {
    std::vector<LookupRow> rows;
    // The query runs anew at each call, so the rows show the tables as they are now; no match
    // gives an empty vector.
    Query q = db.query(kind.sql);
    while (q.next())
        rows.push_back({q.text(0), q.text(1), q.text(2)});
    return rows;
}
