#pragma once

#include <QString>
#include <QtGlobal>

class Database;
class QIODevice;

// The office's books as a plain-text accounting journal (hledger's format):
// one balanced transaction per document and per client transaction, and one
// per kind of opening balance. Accounts of the accounts ledger are
// "accounts:CODE"; the debtors' and the clients' control accounts are split
// per party into "debtors:CODE" and "clients:CODE", carrying the amounts of
// the debtors' and the clients' ledgers, so that each party's balance is its
// ledger's balance with the same sign (positive: owes the office).
struct JournalSummary {
    qint64 transactions = 0;
    qint64 postings = 0;
};

// Reads the ledgers in order and writes each transaction as it is complete.
// Throws Refusal when the ledgers of a document do not balance or an entry has
// no date: such a journal would not be read.
JournalSummary writeJournal(Database& db, QIODevice& out);

// The same into a file that is replaced only when the whole journal is
// written; throws Refusal when it cannot be written.
JournalSummary exportJournal(Database& db, const QString& fileName);

// A code as one part of an account name or as a transaction's code: letters,
// digits and "-_./&+" stay, every other character is written %XX per byte of
// its UTF-8 form, so that spaces, ":" and ";" cannot end or split the name.
QString journalName(const QString& code);
