#pragma once

// The pick lists F2 opens in code fields, by the numbers the program has
// always given them. The application context supplies each list's rows.
enum class LookupList : int {
    Clients = 9800000,
    Accounts = 9800005,
    Debtors = 9800010,
    BillItems = 9800020,
    AdjustmentTypes = 9800025,
    Bills = 9800030,
    Receipts = 9800035,
    CreditNotes = 9800040,
    DebitNotes = 9800045,
    InterestDebitNotes = 9800050,
};

// A field table's number of the list (FieldDef::lookup).
constexpr int lookupNumber(LookupList list) {
    return static_cast<int>(list);
}
