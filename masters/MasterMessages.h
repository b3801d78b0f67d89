/*
 * Keeps the message texts as inline constants in one namespace, so every source that includes this
 * header shares the same objects.
 */
#pragma once

#include <QString>

// The texts the master forms show, shared by the forms, quillctl and the tests.
namespace master_msg {
inline const QString kCodeBlank = QStringLiteral("Code cannot be blank");
// property_rules::blankProblem spells out this same sentence itself, so a change of wording has to
// be made in both places.
inline const QString kFieldBlank = QStringLiteral("Field cannot be blank");
// The property form's codeProblem has its own literal with these words too.
inline const QString kDuplicateCode = QStringLiteral("Duplicate code found");
inline const QString kNegative = QStringLiteral("Field cannot be negative");
inline const QString kCodeNotValid = QStringLiteral("Code is not valid");
inline const QString kInvalidCode = QStringLiteral("Invalid code");
inline const QString kBadMethod = QStringLiteral("Field does not contain a valid combination");
inline const QString kControlAccount = QStringLiteral("Account code cannot be of control types");
// A typed number the program cannot read is refused rather than stored as 0.
inline const QString kNotNumber = QStringLiteral("Field does not contain a valid number");
// Also the import's answer when an item's interest or area flag cannot be read.
inline const QString kNotFlag = QStringLiteral("Field must be true or false");
inline const QString kInUse =
    QStringLiteral("This record cannot be deleted because it is being used");
// Differs from kDeleteItemQuestion below only in the capitals of DELETE; they are separate texts
// and not interchangeable for code that compares them.
inline const QString kDeleteQuestion =
    QStringLiteral("Are you sure you want to DELETE this record?");
inline const QString kDeleteItemQuestion =
    QStringLiteral("Are you sure you want to delete this record?");
inline const QString kConfirmTitle = QStringLiteral("Confirm");
inline const QString kClientsFirst =
    QStringLiteral("Clients must be added first before you can add debtors");
// The two literals are joined by the compiler, so the blank at the end of the first part is needed
// between "or" and "cancelled".
inline const QString kItemHalfEntered = QStringLiteral(
    "You are currently adding or changing a bill item record. This must either be saved or "
    "cancelled before you can move on.");
inline const QString kNoImageFolder = QStringLiteral("Unable to create directory PROPIMG");
inline const QString kChangeMe = QStringLiteral("*Change Me*");
inline const QString kChange = QStringLiteral("*Change*");
}  // namespace master_msg
