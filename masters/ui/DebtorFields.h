#pragma once

#include "ui/FieldDef.h"

#include <QStringList>
#include <span>

// The pages of the Debtor's Data form, in their order.
enum DebtorPage : int { kDetailsPage, kDetails2Page, kDepositsPage, kBillingPage, kInterestPage };

// The fields of the Debtor's Data form in tab order, each named after its
// column ("client" for the client code, "item..." for the bill item being
// entered on the Billing page).
std::span<const FieldDef> debtorFormFields();
const QStringList& debtorPageTitles();
