#pragma once

#include "data/Money.h"
#include "data/Refusal.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

class Database;

// A manual entry on a client's account against one income, expense or bank
// account. Debit and credit are from the account's side.
struct ClientTransaction {
    qint64 record = 0;  // 0 until saved
    qint64 client = -1;
    QDate date{};
    QString ref{};
    QString ref2{};
    QString chqno{};
    QString desc{};
    qint64 account = -1;
    Money debit{};
    Money credit{};
};

namespace message {
inline const QString kFieldNegative = QStringLiteral("Field cannot be negative");
inline const QString kNoAmount = QStringLiteral("Debit or credit must be more than 0.00");
}  // namespace message

struct TransactionCodeCheck {
    qint64 record = -1;
    QString name{};
    QString problem{};
};

// A client code must be given and exist; an account code must be given,
// exist, and not be a control account.
TransactionCodeCheck checkTransactionClient(Database& db, const QString& code);
TransactionCodeCheck checkTransactionAccount(Database& db, const QString& code);
// The codes the entry form shows for stored record numbers; empty when the
// record does not exist.
QString transactionClientCode(Database& db, qint64 client);
QString transactionAccountCode(Database& db, qint64 account);
// Required and within the preferences' allowed dates.
QString transactionDateProblem(Database& db, const QDate& date);
// Reference and description are required.
QString requiredTextProblem(const QString& text);
// A blank amount is 0.00; a negative one is refused.
Money transactionAmount(const std::optional<Money>& typed);
// Debit or credit as typed into the form, read as the document forms read
// amounts: blank is 0.00, a third decimal is rounded with Dec2.
Money typedTransactionAmount(const QString& text);
QString transactionAmountProblem(Money amount);
// A transaction moves money: debit and credit both 0.00 are refused.
QString transactionAmountsProblem(Money debit, Money credit);
// A debit above 0 clears the credit, a credit above 0 the debit.
void enterDebit(ClientTransaction& t, Money debit);
void enterCredit(ClientTransaction& t, Money credit);

// A new transaction keeps the client and account of the one saved before it.
ClientTransaction newClientTransaction(const QDate& programDate, qint64 client, qint64 account);

// Every check of the entry form over the stored record numbers: the first
// problem prefixed with its field, or empty.
QString clientTransactionProblem(Database& db, const ClientTransaction& t);

// Saves a new (record 0) or changed transaction with its three ledger entries
// in one transaction, replacing the entries of an earlier save. Returns the
// record. Throws a Refusal when a check fails.
qint64 saveClientTransaction(Database& db, const ClientTransaction& t);
// Deletes a transaction and its ledger entries in one transaction.
void deleteClientTransaction(Database& db, qint64 record);
ClientTransaction loadClientTransaction(Database& db, qint64 record);

// One row of "Maintain Client Transactions", by date.
struct ClientTransactionRow {
    qint64 record = 0;
    QDate date{};
    QString clientName{};
    QString ref{};
    Money amount{};  // the absolute value of debit minus credit
};
std::vector<ClientTransactionRow> listClientTransactions(Database& db);
