#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

enum class OpeningKind { Client, Debtor };

// One opening balance of the list: positive means owed to the office.
struct OpeningRow {
    qint64 recno = -1;
    QString code{};
    QString name{};
    QString ref{};
    QDate date{};
    Money amount{};
};

// The checks of the entry form ("Data cannot be blank" is the form's own text).
namespace message {
inline const QString kOpeningDateBlank = QStringLiteral("Data cannot be blank");
inline const QString kAmountZero = QStringLiteral("Amount cannot be zero");
}  // namespace message

struct OpeningCodeCheck {
    qint64 record = -1;
    QString name{};
    QString problem{};
};
OpeningCodeCheck checkOpeningCode(Database& db, OpeningKind kind, const QString& code);
QString openingRefProblem(const QString& ref);
QString openingDateProblem(const QDate& date);
// A blank amount is 0.00, which is refused.
Money openingAmount(const std::optional<Money>& typed);
// The amount as typed into the form, read as the document forms read amounts
// (a third decimal is rounded with Dec2); blank is 0.00. Nothing when the
// text is no number, which the form refuses as such rather than as zero.
std::optional<Money> typedOpeningAmount(const QString& text);
QString openingAmountProblem(Money amount);
// The first problem of a whole row, prefixed with its field, or empty.
QString openingRowProblem(Database& db, OpeningKind kind, const OpeningRow& row);

OpeningRow newOpeningRow(const QDate& programDate);
// The contra date the list starts with: 1 January of the program date's year.
QDate defaultContraDate(const QDate& programDate);

// The opening balances of one kind as read from the ledgers, edited as a
// copy; closing the list writes the copy back in one transaction when it was
// changed.
class OpeningBalanceList {
  public:
    OpeningBalanceList(Database& db, OpeningKind kind);

    OpeningKind kind() const { return kind_; }
    const std::vector<OpeningRow>& rows() const { return rows_; }
    bool changed() const { return changed_; }
    Money total() const;

    void add(const OpeningRow& row);
    void replace(std::size_t index, const OpeningRow& row);
    void remove(std::size_t index);

    // Rewrites every opening balance of the kind from the list with the
    // contra entry dated contraDate, when the list was changed. A list
    // emptied by deletions removes them all. Returns whether it wrote.
    bool close(Database& db, const QDate& contraDate);

  private:
    OpeningKind kind_;
    std::vector<OpeningRow> rows_;
    bool changed_ = false;
};

// Rows from outside the form merged into the stored list: the new rows of a
// client or debtor take the place of its stored rows, the others keep theirs;
// with `replace` the new rows are the whole list. The counts say which access
// the merge needs: stored rows changed, stored rows removed.
struct OpeningMerge {
    std::vector<OpeningRow> rows{};
    int changed = 0;
    int removed = 0;
};
OpeningMerge mergeOpeningRows(const std::vector<OpeningRow>& stored,
                              const std::vector<OpeningRow>& incoming, bool replace);

// The date of the stored contra entry of the kind, invalid when there is none.
QDate storedContraDate(Database& db, OpeningKind kind);

// The rewrite itself, for any caller holding a whole list.
void rewriteOpeningBalances(Database& db, OpeningKind kind, const std::vector<OpeningRow>& rows,
                            const QDate& contraDate);
