#include "debtors/BillApplication.h"

#include "data/Database.h"
#include "data/PreferencesStore.h"

#include <algorithm>

std::vector<ApplicationRow> outstandingBills(Database& db, qint64 debtor, DocumentKind kind,
                                             qint64 record) {
    // Receipts and credit notes are posted under their own numbers with the
    // settled bill's number in ref2: grouped under that bill they reduce what
    // is still owed on it, so a paid bill is no longer offered.
    Query q = db.query(
        QStringLiteral(
            "SELECT bill, min(date) AS first, sum(amt) AS balance FROM ("
            "SELECT CASE WHEN trantype IN ('RT', 'CN') THEN coalesce(ref2, '') "
            "ELSE coalesce(ref, '') END AS bill, date, amt FROM arledger "
            "WHERE arprecno=:debtor AND NOT (trantype=:trantype AND tranrecno=:record)) AS l "
            "GROUP BY bill HAVING sum(amt)<>0 ORDER BY first, bill"),
        {{":debtor", debtor}, {":trantype", tranTypeCode(postingKind(kind))}, {":record", record}});
    std::vector<ApplicationRow> rows;
    while (q.next())
        rows.push_back({.ref = q.text(0), .date = q.date(1), .balance = q.money(2)});
    return rows;
}

qint64 defaultSettlementAccount(Database& db, DocumentKind kind) {
    const DefaultAccount which = kind == DocumentKind::CreditNote
                                     ? DefaultAccount::CreditNoteAdjustment
                                     : DefaultAccount::Bank;
    // A line without an account stores 0, as the entry form's blank line does.
    return std::max<qint64>(0, PreferencesStore(db).loadDefaultAccount(which));
}

BillApplication::BillApplication(Database& db, const DebtorDocument& d)
    : rows_(outstandingBills(db, d.header.debtor, d.kind, d.header.record)),
      unapplied_(d.header.amount) {
    // Lines whose bill is not listed still use up the control amount.
    for (const SettlementLine& line : d.settlements) {
        if (!lineCounts(line))
            continue;
        unapplied_ -= line.amount;
        for (ApplicationRow& row : rows_) {
            if (row.ref == line.ref)
                row.applied += line.amount;
        }
    }
}

void BillApplication::toggle(std::size_t index, bool ticked) {
    ApplicationRow& row = rows_.at(index);
    row.toggle = ticked;
    if (!row.applied.isZero()) {
        unapplied_ += row.applied;
        row.applied = Money();
    } else if (!row.balance.isZero()) {
        unapplied_ -= row.balance;
        row.applied = row.balance;
    }
}

void BillApplication::reset(const std::function<void(int)>& progress) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        unapplied_ += rows_[i].applied;
        rows_[i].applied = Money();
        rows_[i].toggle = false;
        if (progress)
            progress(static_cast<int>((i + 1) * 100 / rows_.size()));
    }
}

void BillApplication::autoApply() {
    if (unapplied_ <= Money())
        return;
    for (ApplicationRow& row : rows_) {
        if (row.balance <= Money())
            continue;
        // A row applied beyond its balance has a negative due: it is brought
        // back to its balance and the excess becomes unapplied again.
        const Money due = row.balance - row.applied;
        if (due >= unapplied_) {
            row.applied += unapplied_;
            unapplied_ = Money();
            return;
        }
        row.applied += due;
        unapplied_ -= due;
    }
}

bool BillApplication::change(std::size_t index, Money amount) {
    if (amount <= Money())
        return false;
    ApplicationRow& row = rows_.at(index);
    unapplied_ += row.applied - amount;
    row.applied = amount;
    return true;
}

// A row's applied amount already holds every line naming its bill, so the
// bill keeps one line with that amount: a second line left beside it would
// count its amount twice.
void BillApplication::saveInto(std::vector<SettlementLine>& lines, qint64 defaultAccount) const {
    for (const ApplicationRow& row : rows_) {
        if (row.applied <= Money())
            continue;
        const auto names = [&](const SettlementLine& l) { return l.ref == row.ref; };
        auto line = std::find_if(lines.begin(), lines.end(), names);
        if (line == lines.end()) {
            lines.push_back({.ref = row.ref, .amount = row.applied, .acrecno = defaultAccount});
            continue;
        }
        line->amount = row.applied;
        lines.erase(std::remove_if(std::next(line), lines.end(), names), lines.end());
    }
}
