#pragma once

#include "reports/ReportPreparation.h"

class Session;

// The report requests the benches run on a demo office.
namespace bench {

// Every debtor of every client, as of the program date.
ReportRequest debtorsList(Session& session);
// The tenants' reports over every debtor as at the office's last ledger
// date, so that the month of the statements and the ledger is one of work.
ReportRequest tenantReport(Session& session, qint64 code);

}  // namespace bench
