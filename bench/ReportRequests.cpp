/*
 * Builds the requests the benches run, filled from the session.
 */
#include "bench/ReportRequests.h"

#include "data/Database.h"
#include "data/ModuleCodes.h"
#include "data/Session.h"

namespace bench {

ReportRequest debtorsList(Session& session) {
    ReportRequest r;
    r.code = module::kPrintDebtorsList;
    r.programDate = session.state().programDate;
    r.criteria = defaultCriteria(r.programDate);
    r.companyName = session.state().companyName;
    return r;
}

ReportRequest tenantReport(Session& session, qint64 code) {
    // Keeps the program date and company name; only the code and criteria change.
    ReportRequest r = debtorsList(session);
    r.code = code;
    const QDate last =
        session.db().scalar(QStringLiteral("SELECT max(date) FROM arledger")).toDate();
    // The criteria follow the last ledger date instead of the program date, and end exactly on it.
    r.criteria = defaultCriteria(last);
    r.criteria.to = last;
    r.criteria.reminderDueDay = false;
    return r;
}

}  // namespace bench
