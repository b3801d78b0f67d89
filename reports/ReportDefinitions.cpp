/*
 * Holds the fixed table of printable reports and the lookups over it. Three builders fill in what
 * the client, debtor and document reports have in common, makeDefinitions lists the reports and
 * adjusts the reminder entry, and reportDefinitions keeps the one shared copy. findReport and
 * shippedTemplateNames both read that copy, so a new report needs only an entry in the list.
 */
#include "reports/ReportDefinitions.h"

#include "data/ModuleCodes.h"

#include <QStringList>

namespace {

// Debtor reports carry this caption too, because debtorReport starts from clientReport.
const QString kClientRange = QStringLiteral("Client Codes (Press F2 To Select)");

// Takes the place that lookupKind has in documentReport, for client and debtor reports alike.
constexpr int kClientLookup = 9800000;

// The values are given by position and must follow the member order of ReportDefinition; two
// neighbouring strings or flags swapped would still compile. An empty dateCaption goes with the
// reports that pass DateMode::None or DateMode::Period.
ReportDefinition clientReport(qint64 code, const char* caption, const char* query,
                              const char* pipeline, const char* templ, const char* pdf,
                              const char* key, DateMode dates, const char* dateCaption) {
    return {code,
            QString::fromLatin1(caption),
            QString::fromLatin1(query),
            QString::fromLatin1(pipeline),
            QString::fromLatin1(templ),
            QString::fromLatin1(pdf),
            QString::fromLatin1(key),
            ReportFamily::ClientReports,
            dates,
            QString::fromLatin1(dateCaption),
            kClientRange,
            false,
            true,
            kClientLookup};
}

// Takes a complete client report and changes only the family and the debtor range, so a debtor
// report still offers the client range, and a change to the defaults in clientReport reaches these
// reports as well.
ReportDefinition debtorReport(qint64 code, const char* caption, const char* query,
                              const char* pipeline, const char* templ, const char* pdf,
                              const char* key, DateMode dates, const char* dateCaption) {
    ReportDefinition d =
        clientReport(code, caption, query, pipeline, templ, pdf, key, dates, dateCaption);
    d.family = ReportFamily::DebtorReports;
    d.debtorRange = true;
    return d;
}

// The five document kinds share one query, pipeline and template; only the
// words, the file name and the pick list differ.
ReportDefinition documentReport(qint64 code, const char* words, const char* pdfStem,
                                const char* key, int lookupKind) {
    // One phrase feeds two texts: "Bills" gives "Print Bills" and "Bills (Press F2 To Select)".
    // The file name has its own stem, so "BILL" gives "BILL.PDF".
    const QString kindWords = QString::fromLatin1(words);
    return {code,
            QStringLiteral("Print ") + kindWords,
            QStringLiteral("qryBill"),
            QStringLiteral("pDbbill"),
            QStringLiteral("repBill.rtm"),
            QString::fromLatin1(pdfStem) + QStringLiteral(".PDF"),
            QString::fromLatin1(key),
            ReportFamily::Documents,
            DateMode::None,
            QString(),
            kindWords + QStringLiteral(" (Press F2 To Select)"),
            false,
            false,
            lookupKind};
}

// Lists five client, five debtor and five document reports, in the order in which
// reportDefinitions hands them out.
std::vector<ReportDefinition> makeDefinitions() {
    std::vector<ReportDefinition> all = {
        clientReport(module::kPrintClientsList, "Print Client List", "qryClist", "pDbclist",
                     "repClist.rtm", "CLIENTS.PDF", "clist", DateMode::None, ""),
        clientReport(module::kPrintClientsLedger, "Print Clients' Ledger", "qryCledger",
                     "pDbcledger", "repClgr.rtm", "CLEDGER.PDF", "cledger", DateMode::Period, ""),
        clientReport(module::kPrintOutstandingAccounts, "Print Outstanding Accounts Report",
                     "qryOs", "pDbos", "repOs.rtm", "OUTSTAND.PDF", "outstanding",
                     DateMode::SingleDate, "Date"),
        clientReport(module::kPrintClientsStatementOfAccounts, "Print Client Statement Of Accounts",
                     "qryClstmt", "pDbclstmt", "repClstm.rtm", "CLSTMT.PDF", "clstmt",
                     DateMode::SingleDate, "Date"),
        clientReport(module::kPrintIncomeAndExpensesReport, "Print Income And Expenses Report",
                     "qryIncexp", "pDbincexp", "repInexp.rtm", "INCEXP.PDF", "incexp",
                     DateMode::TwelveMonths, "12 Months"),
        debtorReport(module::kPrintDebtorsList, "Print Debtors' List", "qryDrlist", "pDbdrlist",
                     "repDrlst.rtm", "DRLIST.PDF", "drlist", DateMode::None, ""),
        debtorReport(module::kPrintDebtorsLedger, "Print Debtors' Ledger", "qryDrlgr", "pDbdrlgr",
                     "repDrlgr.rtm", "DRLGR.PDF", "drlgr", DateMode::Period, ""),
        debtorReport(module::kPrintAgeingAnalysisReport, "Print Debtors' Ageing Analysis",
                     "qryDrage", "pDbdrage", "repDrage.rtm", "DRAGE.PDF", "drage",
                     DateMode::SingleDate, "Cut-Off Date"),
        debtorReport(module::kPrintDebtorStatementOfAccounts, "Print Debtor Statement Of Accounts",
                     "qryDrstmt", "pDbdrstmt", "repDrstm.rtm", "DRSTMT.PDF", "drlgr",
                     DateMode::SingleDate, "Statement Date"),
        debtorReport(module::kPrintReminderLettersCirculars, "Print Reminder Letters/Circulars",
                     "qryRemind", "pDbremind", "repRmd.rtm", "REMINDER.PDF", "remind",
                     DateMode::SingleDate, "Reminder Date"),
        documentReport(module::kPrintBills, "Bills", "BILL", "bill", 9800030),
        documentReport(module::kPrintDebtorReceipts, "Receipts", "RECEIPT", "rct", 9800035),
        documentReport(module::kPrintCreditNotes, "Credit Notes", "CNOTE", "cn", 9800040),
        documentReport(module::kPrintDebitNotes, "Debit Notes", "DNOTE", "dn", 9800045),
        documentReport(module::kPrintDebitNotesForInterestCharges, "Interest Debit Notes",
                       "INTDNOTE", "int", 9800050),
    };
    // The reminder entry is built as a debtor report to get both code ranges, then moved to its
    // own family with separatePage off. It is found by its code, so its place in the list does not
    // matter.
    for (ReportDefinition& d : all) {
        if (d.code == module::kPrintReminderLettersCirculars) {
            d.family = ReportFamily::Reminders;
            d.separatePage = false;
        }
    }
    return all;
}

}  // namespace

const std::vector<ReportDefinition>& reportDefinitions() {
    // The table is built on the first call and never changed afterwards, so references to it and
    // pointers into it stay valid for the rest of the run.
    static const std::vector<ReportDefinition> all = makeDefinitions();
    return all;
}

// Returns a pointer into the shared table, which the caller must not delete, or null when no
// report has the code. Codes are compared in list order, so if two entries had the same code the
// first would be returned.
const ReportDefinition* findReport(qint64 code) {
    for (const ReportDefinition& d : reportDefinitions()) {
        if (d.code == code)
            return &d;
    }
    return nullptr;
}

QStringList shippedTemplateNames() {
    QStringList names;
    for (const ReportDefinition& d : reportDefinitions()) {
        // The document reports all name repBill.rtm, which must appear once: the fifteen
        // definitions give eleven different names.
        if (!names.contains(d.templateFile))
            names << d.templateFile;
    }
    // No definition names the circular's template, since reminderTemplate picks it in place of
    // repRmd.rtm when circulars are chosen. It is added by hand and brings the list to twelve.
    names << QStringLiteral("repCirc.rtm");
    return names;
}
