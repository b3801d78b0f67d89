#pragma once

// The documents a debtor is sent. An interest charge is a debit note carrying
// the interest flag: it shares the debit note's tables, number series and
// posting; the other four each have their own.
enum class DocumentKind { Bill, Receipt, CreditNote, DebitNote, InterestCharge };

// The kind whose tables and ledger rows hold the document.
constexpr DocumentKind postingKind(DocumentKind kind) {
    return kind == DocumentKind::InterestCharge ? DocumentKind::DebitNote : kind;
}
