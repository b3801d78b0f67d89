#pragma once

#include <QDate>
#include <QString>
#include <vector>

class Database;

// One debtor as the reminder control list shows it, by client code then debtor code.
struct ReminderRow {
    QString clientCode;
    QString debtorCode;
    QString debtorName;
    QString letterType;
    bool circular = false;
    qint64 record = 0;
    QDate firstSent;
};

std::vector<ReminderRow> reminderRows(Database& db);

// The outcome of a cell entry: the value the cell keeps and the message to
// show (empty when the entry was accepted as typed).
struct CellCheck {
    QString value;
    QString message;
    // Whether the message is an error (else a warning).
    bool error = false;
    // A valid type "1" clears the row's first-sent date.
    bool clearFirstSent = false;
};

// "Ltr Type": blank, "1" or "2" (blanks trimmed); anything else becomes "1".
CellCheck checkLetterType(const QString& typed);
// "1st Sent" (dd/mm/yyyy) given the row's letter type: only type 2 rows take a date.
CellCheck checkFirstSent(const QString& typed, const QString& letterType);

// Copies the row's three editable fields into the debtor's own row, and no other field.
void saveReminderRow(Database& db, const ReminderRow& row);

// "Reset Ltr": every debtor (all) or only type-2 debtors become type 1 without a first-sent date.
void resetLetterTypes(Database& db, bool all);
// "Reset Circ": every debtor receives circulars or none does.
void resetCirculars(Database& db, bool enable);
