#pragma once

#include "data/DocumentKind.h"
#include "data/Money.h"
#include "data/SqlParams.h"

#include <QDate>
#include <QString>

class Database;

// Account number the control entries of documents and client transactions
// fall back to when the chart has no control account of the needed type.
inline constexpr qint64 kMissingControlAccount = 999;

// The client a debtor belongs to and the debtor's name, as ledger entries
// carry them; client -1 and no name when the debtor is gone.
struct DebtorParty {
    qint64 client = -1;
    QString name{};
};

DebtorParty debtorParty(Database& db, qint64 debtor);

// One row of the accounts ledger; one of debit and credit is zero.
struct AccountsEntry {
    qint64 acrecno = 0;
    qint64 clrecno = 0;
    QString ref{};
    QDate date{};
    QString ref2{};
    QString chqno{};
    QString desc{};
    Money debit{};
    Money credit{};
    QString trantype{};
    qint64 tranrecno = 0;
};

// One row of the clients' ledger, on the client's side.
struct ClientEntry {
    qint64 clrecno = 0;
    QString ref{};
    QString ref2{};
    QDate date{};
    QString chqno{};
    QString desc{};
    Money debit{};
    Money credit{};
    QString trantype{};
    qint64 tranrecno = 0;
};

// One row of the debtors' ledger; a positive amount raises what the debtor owes.
struct DebtorEntry {
    qint64 arprecno = 0;
    QString ref{};
    QString ref2{};
    QString chqno{};
    QDate date{};
    Money amount{};
    QString trantype{};
    qint64 tranrecno = 0;
};

enum class LedgerKind { Accounts, Clients, Debtors };

// A ledger's table and the columns an entry fills, with their parameters.
struct LedgerColumns {
    const char* table;
    const char* names;
    const char* parameters;
};
const LedgerColumns& ledgerColumns(LedgerKind kind);
// The insert of an entry of the kind into `table`: the ledger, or a table of
// its columns that gathers entries to move them together (LedgerBatch).
QString ledgerInsert(LedgerKind kind, const QString& table);
// Empty reference 2, cheque number and description are bound as NULL.
SqlParams entryParams(const AccountsEntry& entry);
SqlParams entryParams(const ClientEntry& entry);
SqlParams entryParams(const DebtorEntry& entry);

void postAccountsEntry(Database& db, const AccountsEntry& entry);
void postClientEntry(Database& db, const ClientEntry& entry);
void postDebtorEntry(Database& db, const DebtorEntry& entry);

// The record of the first account of type "DR" (debtors) or "CL" (clients),
// or the caller's fallback when the chart has none.
enum class ControlAccount { Debtors, Clients };
// The control account as an SQL expression, for a read that needs it beside
// other columns; `fallback` when there is none.
QString controlAccountSql(ControlAccount which, qint64 fallback);
qint64 debtorsControlAccount(Database& db, qint64 fallback);
qint64 clientsControlAccount(Database& db, qint64 fallback);

// The fixed names of a document kind: its header and line tables, its
// transaction type. SQL over documents is built only from these.
struct DocumentTables {
    const char* header;
    const char* lines;
    const char* tranType;
};

const DocumentTables& documentTables(DocumentKind kind);
QString tranTypeCode(DocumentKind kind);

// Removes a document's stored lines and all its ledger entries, before the
// document is posted again or when it is deleted.
void removeDocumentEntries(Database& db, DocumentKind kind, qint64 record);
// Removes the ledger entries of a client transaction.
void removeClientTransactionEntries(Database& db, qint64 record);
