#pragma once

// The documents a debtor is sent; each has its own tables and number series.
enum class DocumentKind { Bill, Receipt, CreditNote, DebitNote };
