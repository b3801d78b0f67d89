#pragma once

#include "masters/RowFields.h"

#include <QString>
#include <array>
#include <vector>

class Database;
struct ClientRow;

// One debtor as the Debtor's Data form edits it; a new row starts with the
// values an added debtor shows before its client's defaults arrive.
struct DebtorRow {
    qint64 record = 0;   // 0 until stored
    qint64 clrecno = 0;  // set from clientCode on save
    QString clientCode;  // the typed client code
    QString code = master_msg::kChangeMe;
    QString name = master_msg::kChangeMe;
    QString add1;
    QString add2;
    QString add3;
    QString tel1;
    QString tel2;
    QString fileref;
    QString remindint;
    QString contact;
    QString email;
    QString tenure;
    QString bayno;
    int dueday = 1;
    int fnotice = 1;
    Money area = Money::fromCents(100);
    QString measure = QStringLiteral("SQ FT");
    QString acpayno;
    QString acpayname;
    int crlimit = 0;
    int terms = 14;
    QString mail1;
    QString mail2;
    QString mail3;
    QString location;
    QString floor;
    QString remarks;
    QString rentdep1;
    QString rentdep2;
    QString electdep1;
    QString electdep2;
    QString miscdep1;
    QString miscdep2;
    QString remcc1;
    QString remcc2;
    QString rematt1;
    QString rematt2;
    std::array<bool, 12> months = {true, true, true, true, true, true,
                                   true, true, true, true, true, true};
    bool usetnint = false;
    int daysb4int = 14;
    Money intpyear = Money::fromCents(1000);
    int whenint = 13;
    int gracedays = 7;
    Money minint4dn = Money::fromCents(100);
    bool stopint = false;
    bool stopbill = false;
};

// The client code box; it is no column of the debtor row.
inline const QString kDebtorClientField = QStringLiteral("client");

// The stored fields of the form by column, in tab order; the client code and
// the twelve months ("mon1" to "mon12", 1 = January) are handled beside them.
const std::vector<RowField<DebtorRow>>& debtorFields();
// Every field name enterDebtorField takes: the columns, "client" and the months.
QStringList debtorFieldNames();
// 1 to 12 for "mon1" to "mon12", else 0.
int monthOfColumn(const QString& column);
// The month captions of the Billing page, January first.
const QStringList& monthCaptions();

// A new debtor of the client whose code is given.
DebtorRow newDebtorRow(const QString& clientCode = {});

// Copied from the client each time its code is left in add mode.
void copyClientDefaults(const ClientRow& client, DebtorRow& debtor);
// The columns copyClientDefaults overwrites, so a form shows exactly those again.
const QStringList& clientDefaultColumns();

// Leaving the client code: the message (empty when valid) and the name shown
// beside it ("Invalid code" when there is no such client). In add mode a
// valid client's defaults are copied into the row, over what was typed.
struct ClientCodeCheck {
    QString problem;
    QString clientName;
};
ClientCodeCheck checkDebtorClientCode(Database& db, EditMode mode, DebtorRow& row);

// Entering the second page in add mode: a blank mailing address takes the
// address. Returns whether it did.
bool applyMailingDefault(EditMode mode, DebtorRow& row);

// Leaving a field: puts the typed text into the row and returns the field's
// message, empty when valid.
QString enterDebtorField(Database& db, EditMode mode, DebtorRow& row, const QString& column,
                         const QString& text);
QString debtorFieldProblem(Database& db, EditMode mode, const DebtorRow& row,
                           const QString& column);
// Every field rule again, for Save.
std::vector<Problem> debtorProblems(Database& db, EditMode mode, const DebtorRow& row);

// Where the debtor's standing bill items are kept while the form is open: an
// unsaved debtor's under the workstation's provisional number.
qint64 standingItemOwner(EditMode mode, qint64 debtorRecord, qint64 provisionalNumber);
