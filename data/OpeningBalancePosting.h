#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;

// Opening balances have no control account to fall back on; they post to
// account 0 instead.
inline constexpr qint64 kOpeningBalanceNoAccount = 0;

// One opening balance as entered: the client's or debtor's record, the
// reference and date of its entries, and the amount (positive: owed to the office).
struct OpeningBalance {
    qint64 record = 0;
    QString ref{};
    QDate date{};
    Money amount{};
};

// Replace every client ("CLOB") or debtor ("DROB") opening balance by the
// given rows, each against its control account, plus one "OBCONTRA" entry
// dated contraDate on the preferences' opening-balance account that offsets
// their total.
void postClientOpeningBalances(Database& db, const std::vector<OpeningBalance>& rows,
                               const QDate& contraDate);
void postDebtorOpeningBalances(Database& db, const std::vector<OpeningBalance>& rows,
                               const QDate& contraDate);

// A debtor's balance carried forward as an opening balance, with the control
// and opening-balance account entries; a zero balance posts nothing.
struct BroughtForward {
    qint64 debtor = 0;
    QString ref{};
    QDate date{};
    Money balance{};
};

void postBroughtForward(Database& db, const BroughtForward& balance);

// Makes the debtors' "OBCONTRA" entry offset the control entries of the debtor
// opening balances that remain, dated `date` unless the old one is later; no
// entry when they net to zero.
void matchDebtorContra(Database& db, const QDate& date);
