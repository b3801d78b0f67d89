#pragma once

#include "data/Money.h"
#include "reports/ReportCriteria.h"
#include "reports/ReportRows.h"

#include <array>
#include <utility>
#include <vector>

class Database;

// The seven totals of a client's statement, in the order they print.
enum class StatementBucket {
    BroughtForward,
    ReceiptsFromClient,
    ReceiptsFromDebtors,
    OtherReceipts,
    PaymentsToClient,
    PaymentsToContractors,
    OtherPayments
};
using StatementTotals = std::array<Money, 7>;

// Where one bank-account row of the month counts: `sortorder` is "A" for the
// brought-forward row, "B" for receipts from debtors and "C" for the rest.
StatementBucket statementBucket(const QString& sortorder, const QString& trantype, Money amt);

// The summary lines of one client's statement: (description, amount text).
std::vector<std::pair<QString, QString>> statementLines(const StatementTotals& totals);

// The client statement for the month of `criteria.to`: per client, only the
// summary lines made from the bank accounts' ledger rows of the month and the
// balance brought forward from before it, in print order.
FamilyRows clientStatementRows(Database& db, const ReportCriteria& criteria);
