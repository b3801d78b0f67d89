#pragma once

#include "reports/ReportCriteria.h"
#include "reports/ReportRows.h"

class Database;

// The template of the letters: the circular when circulars are chosen, else
// the reminder.
QString reminderTemplate(bool circulars);

// One row per debtor who gets a letter, as at the reminder date (the
// criteria's ending date):
// - circulars: every debtor marked for them, whatever the ranges and date;
// - due day: the debtors due to pay by the date's day of the month whose
//   balance at the date is above 0.00, for that balance;
// - otherwise: the debtors whose balance is above 0.00, for what they have
//   owed reminderDays days or more.
// Reminders go only to letter types "1" and "2", all of type "1" first; each
// row carries the amount owed (amtttl) spread over its ages, and firmletter
// for type "2".
FamilyRows reminderFamily(Database& db, const ReportCriteria& criteria);
