#pragma once

#include "data/Money.h"
#include "debtors/DebtorDocument.h"
#include "masters/AccountRules.h"
#include "masters/EntryChecks.h"
#include "masters/MasterMessages.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;

// The messages of the header and line checks. An empty problem means the
// field passes.
namespace message {
inline const QString& kDuplicate = master_msg::kDuplicateCode;
inline const QString kControlAmount = QStringLiteral("Amount must be more than 0.00");
inline const QString kLineAmount = QStringLiteral("Amount must be more than zero");
inline const QString kNegative = QStringLiteral("Amount cannot be negative");
inline const QString kFromAfterTo =
    QStringLiteral("FROM date must be earlier than or equal to the TO date");
inline const QString kToBeforeFrom =
    QStringLiteral("TO date must be later than or equal to the FROM date");
inline const QString kReservedNumber =
    QStringLiteral("\"?\" is kept for documents without a number");
inline const QString kDateInvalid = QStringLiteral("Date is not valid");
inline const QString kSettledNumber = QStringLiteral(
    "Receipts or credit notes settle this document under its number, which therefore cannot "
    "be changed");
inline const QString kSettlesSettlement =
    QStringLiteral("%1 is a receipt or credit note; only bills and debit notes are settled");
inline const QString kOtherDebtors = QStringLiteral("%1 is a document of another debtor");
}  // namespace message

// The debtor code of a document's header: blank, unknown, or (adding a bill
// or an interest charge) stopped by the debtor's flag for that kind.
CodeCheck checkDebtorCode(Database& db, DocumentKind kind, bool adding, const QString& code);

// The number of a document: blank draws the next number when adding and is
// refused when changing; a number another document of the same table already
// has is refused, and so is "?" except on a document still waiting for its
// number. A bill or debit note that receipts or credit notes settle keeps its
// number. `record` is the document being changed (0 when adding).
QString numberProblem(Database& db, DocumentKind kind, bool adding, const QString& number,
                      qint64 record);

// Whether the stored document waits for its number ("?") from number assignment.
bool isUnassigned(Database& db, DocumentKind kind, qint64 record);

// A blank date is the program date.
QDate documentDate(const QDate& typed, const QDate& programDate);
// A document date as typed: blank is the program date, text that is no real
// date is "Date is not valid", and the date must lie within the allowed dates.
QString typedDocumentDateProblem(Database& db, const QString& typed, const QDate& programDate);

// What a receipt or credit note line may name: a bill or debit note of the
// document's debtor, or a reference that is no document (money on account);
// never a receipt or credit note, nor another debtor's document.
QString settledReferenceProblem(Database& db, qint64 debtor, const QString& ref);

// A blank control amount is 1.00; it must be above 0.
Money controlAmount(const std::optional<Money>& typed);
QString controlAmountProblem(Money amount);

// Bill item codes of charge lines; an unknown code shows "Invalid code" as its name.
CodeCheck checkBillItemCode(Database& db, const QString& code);

// Line amounts: blank is 1.00 and must be above 0.
Money lineAmount(const std::optional<Money>& typed);
QString lineAmountProblem(Money amount);
// Interest line figures (outstanding amount, rate, terms): blank is 0, never below 0.
QString notNegativeProblem(qint64 value);

ChargeLine newChargeLine();
SettlementLine newSettlementLine();
InterestLine newInterestLine(const QDate& programDate);

// Leaving a valid bill item code while adding a bill line replaces the
// description with the item's name; debit note lines keep theirs.
bool itemNameFillsDescription(DocumentKind kind, bool addingLine);

// The marks of the two interest dates after one of them is left: a blank date
// is marked on its own; otherwise the date left is marked when TO is before FROM
// and the other date's mark is cleared.
struct InterestDateMarks {
    QString from{};
    QString to{};
};
InterestDateMarks checkInterestDates(const QDate& from, const QDate& to, bool leftFrom);

// Every check of the forms over a whole document, as a save from outside the
// forms needs them: the first problem found, prefixed with the field it
// concerns, or empty. Interest and charge line codes are taken as stored
// record numbers.
QString documentProblem(Database& db, const DebtorDocument& document, const QDate& programDate);
