/*
 * Holds one fixed table of what differs between document kinds: line family, captions, messages,
 * JSON name and command codes. Callers go through kindInfo or the small helpers here, so these
 * traits of a kind are set in one row. A kind's numeric value is its row index, in both
 * directions: kindInfo turns a kind into a row, kindFromJsonName a row into a kind. Table names
 * come from the posting kind, which lets interest charges use the debit note tables.
 */
#include "debtors/DocumentKinds.h"

#include "data/ModuleCodes.h"

#include <array>

namespace {

using namespace module;

// Rows must stand in the order of the DocumentKind values, and each value needs a row: a swapped
// pair would give one kind the other's captions and command codes without an error. Modules are
// filled by position too, so a command the kind lacks keeps its place as 0.
const std::array<DocumentKindInfo, 5>& kinds() {
    static const std::array<DocumentKindInfo, 5> table = {{
        {DocumentKind::Bill,
         LineFamily::Charge,
         false,
         "Bills",
         "Bill N&umber:",
         "A&mount Billed:",
         "Bill",
         "Manage Bills",
         "Bill Number",
         "Bill",
         "Bills cannot be issued for this debtor",
         "bill",
         {kManageBills, kProcessBills, kAddBills, kChangeBills, kDisplayBills, kDeleteBills,
          kDeleteRangeOfUnassignedBills, kAssignBillNumbers, kPrintBillList, kPrintBills, 0,
          kAddBillDetails, kChangeBillDetails, kDisplayBillDetails, kDeleteBillDetails}},
        {DocumentKind::Receipt,
         LineFamily::Settlement,
         false,
         "Receipts",
         "Rct. N&umber:",
         "A&mount Rcvd.:",
         "Receipt",
         "Manage Receipts",
         "Receipt Number",
         "Receipt",
         nullptr,
         "receipt",
         {kManageDebtorReceipts, 0, kAddDebtorReceipts, kChangeDebtorReceipts,
          kDisplayDebtorReceipts, kDeleteDebtorReceipts, 0, 0, kPrintListOfDebtorReceipts,
          kPrintDebtorReceipts, kSelectBillsForReceipts, kAddReceiptDetails, kChangeReceiptDetails,
          kDisplayReceiptDetails, kDeleteReceiptDetails}},
        {DocumentKind::CreditNote,
         LineFamily::Settlement,
         false,
         "Credit Notes",
         "C/Note N&umber:",
         "A&mount Adj.:",
         "Credit note",
         "Manage Credit Notes",
         "C/Note Number",
         "Credit Note",
         nullptr,
         "creditnote",
         {kManageCreditNotes, 0, kAddCreditNotes, kChangeCreditNotes, kDisplayCreditNotes,
          kDeleteCreditNotes, 0, 0, kPrintCreditNoteList, kPrintCreditNotes,
          kSelectBillsForCreditNotes, kAddCreditNoteDetails, kChangeCreditNoteDetails,
          kDisplayCreditNoteDetails, kDeleteCreditNoteDetails}},
        {DocumentKind::DebitNote,
         LineFamily::Charge,
         false,
         "Debit Notes",
         "D/Note N&umber:",
         "A&mount Adj.:",
         "Debit note",
         "Manage Debit Notes",
         "D/Note Number",
         "Debit Note",
         nullptr,
         "debitnote",
         {kManageDebitNotes, 0, kAddDebitNotes, kChangeDebitNotes, kDisplayDebitNotes,
          kDeleteDebitNotes, 0, 0, kPrintDebitNoteList, kPrintDebitNotes, 0, kAddDebitNoteDetails,
          kChangeDebitNoteDetails, kDisplayDebitNoteDetails, kDeleteDebitNoteDetails}},
        {DocumentKind::DebitNote,
         LineFamily::Interest,
         true,
         "Interest Debit Notes",
         "D/Note N&umber:",
         "Interest Chr&g.:",
         "Debit note",
         "Manage Interest Charges",
         "D/Note Number",
         "Interest Charges",
         "Interest debit notes cannot be issued for this debtor",
         "interest",
         {kManageInterestCharges, kProcessInterestCharges, kAddInterestCharges,
          kChangeInterestCharges, kDisplayInterestCharges, kDeleteInterestCharges,
          kDeleteRangeOfInterestCharges, kAssignDebitNotesToInterestCharges,
          kPrintListOfInterestCharges, kPrintDebitNotesForInterestCharges, 0, kAddInterestDetails,
          kChangeInterestDetails, kDisplayInterestDetails, kDeleteInterestDetails}},
    }};
    return table;
}

}  // namespace

const DocumentKindInfo& kindInfo(DocumentKind kind) {
    // No range check is made, so the value must be one of the five kinds.
    return kinds()[static_cast<std::size_t>(kind)];
}

// The posting kind is looked up, not the kind itself: an interest charge is kept with the debit
// notes and so gets their header table.
QString headerTable(DocumentKind kind) {
    return QString::fromLatin1(documentTables(postingKind(kind)).header);
}

QString lineTable(DocumentKind kind) {
    return QString::fromLatin1(documentTables(postingKind(kind)).lines);
}

QString numberAssignedMessage(DocumentKind kind) {
    return QString::fromLatin1(kindInfo(kind).assignedNoun) +
           QStringLiteral(" number assigned successfully");
}

std::optional<DocumentKind> kindFromJsonName(const QString& name) {
    for (std::size_t i = 0; i < kinds().size(); ++i) {
        // The row index is returned rather than the posting field: the name "interest" sits at
        // index 4, while that row's posting is DebitNote. The comparison is exact, so "Bill" is
        // not found.
        if (name == QLatin1String(kinds()[i].jsonName))
            return static_cast<DocumentKind>(i);
    }
    return std::nullopt;
}
