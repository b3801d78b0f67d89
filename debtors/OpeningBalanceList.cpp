/*
 * Keeps the opening balances of debtors or clients as a list in memory and writes it back to the
 * ledgers as a whole. OpeningBalanceList reads the rows once on construction; add, replace and
 * remove touch only the memory and mark it changed, and close stores it if anything was marked.
 * The check functions stand apart from the list, which does not call them, so callers must check a
 * row before adding it. mergeOpeningRows combines two sets of rows without touching the database.
 */
#include "debtors/OpeningBalanceList.h"

#include "data/Database.h"
#include "data/NumberText.h"
#include "data/OpeningBalancePosting.h"
#include "data/TextUtil.h"
#include "data/Transaction.h"
#include "debtors/DocumentRules.h"
#include "masters/RowFields.h"

#include <map>

namespace {

// The selected columns must stay in the order of OpeningRow's fields, since the rows are filled by
// position. A client's amount is debit minus credit, so a credit balance comes out negative. The
// left join keeps entries whose debtor or client no longer exists.
std::vector<OpeningRow> readRows(Database& db, OpeningKind kind) {
    const QString sql =
        kind == OpeningKind::Client
            ? QStringLiteral(
                  "SELECT a.clrecno, b.code, b.name, a.ref, a.date, "
                  "a.debit-a.credit FROM cledger a LEFT JOIN client b "
                  "ON a.clrecno=b.record WHERE a.trantype='CLOB' ORDER BY b.name, a.record")
            : QStringLiteral(
                  "SELECT a.arprecno, b.code, b.name, a.ref, a.date, a.amt "
                  "FROM arledger a LEFT JOIN ardata b ON a.arprecno=b.record "
                  "WHERE a.trantype='DROB' ORDER BY b.name, a.record");
    Query q = db.query(sql);
    std::vector<OpeningRow> rows;
    while (q.next())
        rows.push_back({q.integer(0), q.text(1), q.text(2), q.text(3), q.date(4), q.money(5)});
    return rows;
}

}  // namespace

OpeningCodeCheck checkOpeningCode(Database& db, OpeningKind kind, const QString& code) {
    if (code.trimmed().isEmpty())
        return {.problem = message::kBlank};
    // Spaces are trimmed only for the blank test above; the lookup takes the code as given. If
    // several records share a code, the lowest record number wins.
    Query q = db.query(
        QStringLiteral("SELECT record, name FROM %1 WHERE code=:code "
                       "ORDER BY record LIMIT 1")
            .arg(kind == OpeningKind::Client ? QStringLiteral("client") : QStringLiteral("ardata")),
        {{":code", code}});
    if (!q.next())
        return {.problem = message::kInvalidCode};
    return {.record = q.integer(0), .name = q.text(1)};
}

QString openingRefProblem(const QString& ref) {
    if (ref.trimmed().isEmpty())
        return message::kBlank;
    return controlCharacterProblem(ref);
}

QString openingDateProblem(const QDate& date) {
    return date.isValid() ? QString() : message::kOpeningDateBlank;
}

Money openingAmount(const std::optional<Money>& typed) {
    return typed.value_or(Money());
}

// Gives nullopt for text that is no number, so the caller can tell it from an amount. "1,234.50"
// loses its comma and passes, "abc" fails, and blank text skips the test and goes on with a zero
// amount as the fallback.
std::optional<Money> typedOpeningAmount(const QString& text) {
    bool number = true;
    if (const QString typed = removeCommas(text.trimmed()); !typed.isEmpty())
        typed.toDouble(&number);
    if (!number)
        return std::nullopt;
    return typedAmount(text, Money());
}

// Zero is refused but negative amounts are not refused as such; they only have to pass the limit
// check.
QString openingAmountProblem(Money amount) {
    return amount.isZero() ? message::kAmountZero : amountLimitProblem(amount);
}

// Reports the first problem only, in the order code, reference, date, amount, as in "code: "
// followed by the message. An empty result means the whole row passes.
QString openingRowProblem(Database& db, OpeningKind kind, const OpeningRow& row) {
    const auto field = [](const char* name, const QString& p) {
        return p.isEmpty() ? p : QString::fromLatin1(name) + QStringLiteral(": ") + p;
    };
    if (QString p = checkOpeningCode(db, kind, row.code).problem; !p.isEmpty())
        return field("code", p);
    // The reference may be as wide as the ref column of the ledger it will be written to, which
    // differs by kind.
    const QString ledger =
        kind == OpeningKind::Client ? QStringLiteral("cledger") : QStringLiteral("arledger");
    if (QString p = openingRefProblem(row.ref); !p.isEmpty())
        return field("reference", p);
    if (QString p = widthProblem(row.ref, columnWidth(ledger, QStringLiteral("ref"))); !p.isEmpty())
        return field("reference", p);
    if (QString p = openingDateProblem(row.date); !p.isEmpty())
        return field("date", p);
    return field("amount", openingAmountProblem(row.amount));
}

// Starting values for a new row: a placeholder reference, the program date and 1.00. The debtor or
// client is not set here.
OpeningRow newOpeningRow(const QDate& programDate) {
    return {
        .ref = QStringLiteral("*Change Me*"), .date = programDate, .amount = Money::fromCents(100)};
}

// The first of January of the program date's year: 15 August 2024 gives 1 January 2024.
QDate defaultContraDate(const QDate& programDate) {
    return QDate(programDate.year(), 1, 1);
}

OpeningBalanceList::OpeningBalanceList(Database& db, OpeningKind kind)
    : kind_(kind), rows_(readRows(db, kind)) {}

Money OpeningBalanceList::total() const {
    Money sum{};
    for (const OpeningRow& row : rows_)
        sum += row.amount;
    return sum;
}

void OpeningBalanceList::add(const OpeningRow& row) {
    rows_.push_back(row);
    changed_ = true;
}

void OpeningBalanceList::replace(std::size_t index, const OpeningRow& row) {
    // at() throws on an index outside the list, before the list is marked changed.
    rows_.at(index) = row;
    changed_ = true;
}

void OpeningBalanceList::remove(std::size_t index) {
    // The index must be below the number of rows; erase does not check it as at() does in replace.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    changed_ = true;
}

// Returns whether anything was written. The mark is cleared only after the rewrite has returned,
// so if that throws, the list still counts as changed and close can be tried again.
bool OpeningBalanceList::close(Database& db, const QDate& contraDate) {
    if (!changed_)
        return false;
    rewriteOpeningBalances(db, kind_, rows_, contraDate);
    changed_ = false;
    return true;
}

// Incoming rows all go in after the stored rows that are kept. A stored row whose recno also comes
// in is always dropped, and replace decides only about the others. With stored recnos 7, 7, 9 and
// one incoming 7, changed is 1 and removed is 1, leaving 9 and the new 7; with replace, removed is
// 2 and only the new 7 is left.
OpeningMerge mergeOpeningRows(const std::vector<OpeningRow>& stored,
                              const std::vector<OpeningRow>& incoming, bool replace) {
    std::map<qint64, int> newRows;
    for (const OpeningRow& row : incoming)
        ++newRows[row.recno];
    OpeningMerge merge;
    for (const OpeningRow& row : stored) {
        const auto taken = newRows.find(row.recno);
        if (taken == newRows.end()) {
            if (replace)
                ++merge.removed;
            else
                merge.rows.push_back(row);
        } else if (taken->second > 0) {
            // Each incoming row can pair with one stored row. Once the count is down to 0, further
            // stored rows of that recno count as removed.
            --taken->second;
            ++merge.changed;
        } else {
            ++merge.removed;
        }
    }
    merge.rows.insert(merge.rows.end(), incoming.begin(), incoming.end());
    return merge;
}

QDate storedContraDate(Database& db, OpeningKind kind) {
    return db
        .scalar(QStringLiteral("SELECT date FROM acledger WHERE ref='OBCONTRA' AND trantype=:type "
                               "ORDER BY record LIMIT 1"),
                {{":type",
                  kind == OpeningKind::Client ? QStringLiteral("CLOB") : QStringLiteral("DROB")}})
        .toDate();
}

// Takes the complete list, not just the changed rows. The contra date is used only when there are
// rows to post.
void rewriteOpeningBalances(Database& db, OpeningKind kind, const std::vector<OpeningRow>& rows,
                            const QDate& contraDate) {
    Transaction tx(db);
    if (rows.empty()) {
        // No balances left: no contra either, the ledgers simply lose them all.
        db.execute(kind == OpeningKind::Client
                       ? QStringLiteral("DELETE FROM cledger WHERE trantype='CLOB'; "
                                        "DELETE FROM acledger WHERE trantype='CLOB';")
                       : QStringLiteral("DELETE FROM arledger WHERE trantype='DROB'; "
                                        "DELETE FROM acledger WHERE trantype='DROB';"));
    } else {
        std::vector<OpeningBalance> balances;
        balances.reserve(rows.size());
        for (const OpeningRow& row : rows)
            balances.push_back({row.recno, row.ref, row.date, row.amount});
        if (kind == OpeningKind::Client) {
            postClientOpeningBalances(db, balances, contraDate);
        } else {
            postDebtorOpeningBalances(db, balances, contraDate);
        }
    }
    tx.commit();
}
