#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "data/Session.h"
#include "reports/DocumentReport.h"
#include "reports/ReportDefinitions.h"
#include "reports/ui/ReportDialog.h"
#include "ui/AppContext.h"

// A menu's report; a code without a report definition stays "not available".
bool openReportCommand(AppContext& ctx, const Command& command, QWidget* parent) {
    if (command.target != CommandTarget::Report || !findReport(command.module))
        return false;
    ReportDialog::open(ctx, command.module, QString(), parent);
    return true;
}

// A document browser's Print: the current document is the range.
bool openReportLinked(AppContext& ctx, qint64 module, qint64 record, QWidget* parent) {
    const ReportDefinition* report = findReport(module);
    if (!report || report->family != ReportFamily::Documents)
        return false;
    ReportDialog::open(ctx, module, documentReference(ctx.session.db(), module, record), parent);
    return true;
}
