#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <array>

// The documents whose numbers the preferences drive, in the order the
// numbering grid lists them.
enum class NumberedKind { Bill, Receipt, DebitNote, Accounts, CreditNote };
inline constexpr int kNumberedKindCount = 5;

// The default accounts, in the order the preferences list them.
enum class DefaultAccount {
    Interest,
    Bank,
    CreditNoteAdjustment,
    DebitNoteAdjustment,
    OpeningBalance
};
inline constexpr int kDefaultAccountCount = 5;

struct NumberingParams {
    QString prefix;
    QString suffix;
    int nextNumber = 1;
    int leftPad = 5;
};

// The preference row: what the preferences dialog edits, and the company name
// that is fixed once by its own dialog.
struct Preferences {
    qint64 record = 0;
    QString coname;
    bool conameset = false;
    QString conumber;
    QString coadd1;
    QString coadd2;
    QString coadd3;
    QString cotel1;
    QString cotel2;
    QString cofax;
    QString cocontact;
    QString codesig;
    QString coemail;
    QString cowebsite;
    QDate date1;
    QDate date2;
    int fiscal1 = 1;
    int curryear = 2012;
    // A row that never said otherwise shows the to-do list.
    bool showtodo = true;
    std::array<NumberingParams, kNumberedKindCount> numbering;
    // `account`.`record` of each default account; -1 when none is chosen.
    std::array<qint64, kDefaultAccountCount> defaultAccounts{-1, -1, -1, -1, -1};

    NumberingParams& numberingOf(NumberedKind kind) { return numbering[static_cast<int>(kind)]; }
    const NumberingParams& numberingOf(NumberedKind kind) const {
        return numbering[static_cast<int>(kind)];
    }
    qint64& defaultAccount(DefaultAccount which) {
        return defaultAccounts[static_cast<int>(which)];
    }
    qint64 defaultAccount(DefaultAccount which) const {
        return defaultAccounts[static_cast<int>(which)];
    }
};
