#pragma once

#include "data/LedgerEntries.h"
#include "data/Query.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;

// A stored document as its posting sees it: the header, the debtor's client
// and name, and the debtors' control account.
struct LedgerDocument {
    DocumentKind kind = DocumentKind::Bill;
    qint64 record = 0;
    qint64 debtor = 0;
    QString number{};
    QString ref2{};
    QString chqno{};
    QDate date{};
    Money storedAmount{};
    bool interest = false;
    qint64 client = -1;
    QString debtorName{};
    qint64 control = kMissingControlAccount;
};

// A line's text is its description on bills and debit notes and the settled
// bill's number on receipts and credit notes.
struct LedgerLine {
    qint64 bitemrecno = 0;
    QString text{};
    Money amount{};
    qint64 acrecno = 0;
};

// Every ledger row one document posts, in the order they are written, and
// the total stored as the document's amount.
struct DocumentEntries {
    std::vector<AccountsEntry> accounts;
    std::vector<DebtorEntry> debtors;
    Money total{};
};

// The one layout of a document's ledger rows, used by the entry forms, number
// assignment, the rebuild and the verification alike.
DocumentEntries documentEntries(const LedgerDocument& document,
                                const std::vector<LedgerLine>& lines);

// A stored client transaction as the entry on its own account.
AccountsEntry clientTransactionRow(const Query& q);

struct ClientTransactionEntries {
    ClientEntry client;
    AccountsEntry own;
    AccountsEntry control;
};

ClientTransactionEntries clientTransactionEntries(const AccountsEntry& transaction, qint64 control);

void postDocumentEntries(Database& db, const DocumentEntries& entries);
void postClientTransactionEntries(Database& db, const ClientTransactionEntries& entries);

// Reads the documents of one kind with their lines in record order, each
// document and each line once: the numbered ones, those a run made that still
// wait for their number, or only the one `record`.
class DocumentReader {
  public:
    enum class Which { Numbered, Waiting };
    DocumentReader(Database& db, DocumentKind kind, Which which);
    DocumentReader(Database& db, DocumentKind kind, qint64 record);
    // Fills the next document and its lines; false after the last.
    bool next(LedgerDocument& document, std::vector<LedgerLine>& lines);

  private:
    DocumentReader(Database& db, DocumentKind kind, const QString& headerFilter,
                   const QString& lineFilter, const SqlParams& params);
    DocumentKind kind_;
    Query headers_;
    Query lines_;
    bool haveLine_ = false;
};

// Reads client transactions in record order, or only `record` when given.
class ClientTransactionReader {
  public:
    explicit ClientTransactionReader(Database& db, qint64 record = 0);
    bool next(AccountsEntry& transaction);

  private:
    Query rows_;
};
