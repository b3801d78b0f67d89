#pragma once

#include "data/Money.h"
#include "masters/MasterMessages.h"

#include <QDate>
#include <QString>

class Database;

// The checks every entry form shares, documents and client transactions alike.
// An empty problem means the field passes.
namespace message {
inline const QString& kBlank = master_msg::kFieldBlank;
inline const QString& kInvalidCode = master_msg::kCodeNotValid;
inline const QString& kControlAccount = master_msg::kControlAccount;
inline const QString kDateBlank = QStringLiteral("Date cannot be blank");
inline const QString kDateRange = QStringLiteral("Date is not within the allowed date range");
}  // namespace message

// A typed code looked up: its record (-1 when there is none), its name and
// the reason the field is refused.
struct CodeCheck {
    qint64 record = -1;
    QString name{};
    QString problem{};
    bool ok() const { return problem.isEmpty(); }
};

// Account codes of lines and client transactions: required, existing, and not
// one of the control types "DR", "CR", "CL", "OB".
CodeCheck checkAccountCode(Database& db, const QString& code);

// The date must lie within the allowed dates of the preferences.
QString dateProblem(Database& db, const QDate& date);

// An amount as typed into a field: blank is `blank`; text with more than two
// decimals is rounded with Dec2, and text that is no number counts as 0.
Money typedAmount(const QString& text, Money blank);
