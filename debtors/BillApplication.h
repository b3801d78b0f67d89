#pragma once

#include "data/Money.h"
#include "debtors/DebtorDocument.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class Database;

// One row of "Select Bills For Application": a bill with what the debtor
// still owes on it and what this document applies to it.
struct ApplicationRow {
    QString ref{};
    QDate date{};
    Money balance{};
    Money applied{};
    bool toggle = false;
};

// Spreads the control amount of a receipt or credit note over the debtor's
// outstanding bills, oldest first, and turns what was applied into the
// document's settlement lines. Reads the ledger once; writes no table.
class BillApplication {
  public:
    // `lines` are the document's working lines; those naming a listed bill
    // show as already applied to it.
    BillApplication(Database& db, const DebtorDocument& document);

    const std::vector<ApplicationRow>& rows() const { return rows_; }
    Money unapplied() const { return unapplied_; }

    // The operator ticked or unticked a row: an applied row gives its amount
    // back, otherwise the row takes its whole balance.
    void toggle(std::size_t row, bool ticked);
    // Gives every applied amount back and unticks every row.
    void reset(const std::function<void(int percent)>& progress = {});
    // Settles the oldest bills first with what is unapplied.
    void autoApply();
    // The amount the change box starts with.
    Money changeStart(std::size_t row) const { return rows_.at(row).applied; }
    // Applies a typed amount to one row; 0 or less changes nothing. Returns
    // whether it was taken.
    bool change(std::size_t row, Money amount);

    // Writes every applied amount into the working lines: the line naming the
    // bill takes the amount (further lines naming it are merged into it), or a
    // new line on the default account does.
    void saveInto(std::vector<SettlementLine>& lines, qint64 defaultAccount) const;

  private:
    std::vector<ApplicationRow> rows_;
    Money unapplied_{};
};

// The account a new settlement line starts with: the preferences' bank
// account for receipts, their credit note account for credit notes.
qint64 defaultSettlementAccount(Database& db, DocumentKind kind);

// The debtor's outstanding bills as the dialog lists them, oldest first; a
// document's own entries (kind and record) are left out.
std::vector<ApplicationRow> outstandingBills(Database& db, qint64 debtor, DocumentKind kind,
                                             qint64 record);
