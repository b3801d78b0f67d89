/*
 * Turns a print request into everything a template reads. prepareReportRows finds the definition,
 * has familyRows collect the rows, title and control values, and then writes the repctrl row from
 * them, so a code that familyRows refuses leaves that row untouched. The report's rows, the
 * preferences and the control row end up in one map, keyed by the names templates use.
 * prepareReport runs the same steps and adds the refusal of an empty result.
 */
#include "reports/ReportPreparation.h"

#include "data/Database.h"
#include "data/ModuleCodes.h"
#include "data/Refusal.h"
#include "data/Transaction.h"
#include "reports/AgeingReport.h"
#include "reports/ClientLedgerReport.h"
#include "reports/ClientStatementReport.h"
#include "reports/DebtorLedgerReport.h"
#include "reports/DebtorStatementReport.h"
#include "reports/DocumentReport.h"
#include "reports/IncomeExpensesReport.h"
#include "reports/MasterLists.h"
#include "reports/OutstandingReport.h"
#include "reports/ReminderLetters.h"

namespace {

// A family's own report-control columns; the names come from the program,
// and only the table's columns are taken.
void writeControlColumns(Database& db, const FamilyRows& family, const QVariant& record) {
    // A column name cannot be bound like a value and has to go into the statement text, so each
    // one is first looked up in the schema.
    const FieldTypes columns = tableFieldTypes(QStringLiteral("repctrl"));
    for (const auto& [column, value] : family.control) {
        if (!columns.contains(column))
            throw Refusal(QStringLiteral("The report control has no column %1").arg(column));
        db.execute(QStringLiteral("UPDATE repctrl SET %1=:value WHERE record=:record").arg(column),
                   {{":value", value}, {":record", record}});
    }
}

// The report control row of the key, created on its first print, written and
// read back in one transaction: a failed print leaves the previous run's row
// whole, and another workstation's print cannot slip in between.
ReportRows writeControlRow(Database& db, const ReportDefinition& def, const ReportRequest& r,
                           const FamilyRows& family) {
    Transaction tx(db);
    // Should several rows share the key, the lowest record is taken, so each run of the report
    // updates the same row.
    const QVariant record = db.scalar(
        QStringLiteral("SELECT record FROM repctrl WHERE reportname=:key ORDER BY record LIMIT 1"),
        {{":key", def.key}});
    // An invalid value means the key has no row yet. The insert fills in just the key; the update
    // below sets the rest, so first and later prints take the same path.
    if (!record.isValid()) {
        db.execute(QStringLiteral("INSERT INTO repctrl (reportname) VALUES (:key)"),
                   {{":key", def.key}});
    }
    const QVariant row = record.isValid() ? record : QVariant(db.lastInsertId());
    db.execute(QStringLiteral("UPDATE repctrl SET str1=:title, coname=:coname, prgdate=:prgdate, "
                              "repdate=:repdate, bool1=:bool1 WHERE record=:record"),
               {{":title", family.title},
                {":coname", r.companyName.toUpper()},
                {":prgdate", r.programDate},
                {":repdate", r.criteria.to},
                {":bool1", r.criteria.separatePages},
                {":record", row}});
    // Runs after the common update, so a family that sets one of the same columns, such as str1,
    // has the last word.
    writeControlColumns(db, family, row);
    // The whole row is read, so columns that neither update touched reach the template with the
    // values they already had.
    ReportRows control = readTableRow(db, QStringLiteral("repctrl"), QStringLiteral("record"), row);
    tx.commit();
    return control;
}

// Collects a report's rows with the title and extra control values that go into repctrl. The two
// master lists bring just a title and rows; the other cases hand back what their own function
// built.
FamilyRows familyRows(Database& db, const ReportDefinition& def, const ReportCriteria& c) {
    switch (def.code) {
        case module::kPrintClientsList:
            return {clientListTitle(c), clientListRows(db, c), {}, {}};
        case module::kPrintDebtorsList:
            return {debtorListTitle(c), debtorListRows(db, c), {}, {}};
        case module::kPrintClientsLedger:
            return clientLedgerRows(db, c);
        case module::kPrintOutstandingAccounts:
            return outstandingRows(db, c);
        case module::kPrintClientsStatementOfAccounts:
            return clientStatementRows(db, c);
        case module::kPrintIncomeAndExpensesReport:
            return incomeExpensesRows(db, c);
        case module::kPrintDebtorsLedger:
            return debtorLedgerFamily(db, c);
        case module::kPrintAgeingAnalysisReport:
            return ageingFamily(db, c);
        case module::kPrintDebtorStatementOfAccounts:
            return debtorStatementFamily(db, c);
        case module::kPrintReminderLettersCirculars:
            return reminderFamily(db, c);
        default:
            break;
    }
    // Documents are chosen by family, not by code, so a new document needs no case above. They
    // bring an empty title for str1, and the client range of the criteria serves as their code
    // range.
    if (def.family == ReportFamily::Documents) {
        return {QString(),
                documentRows(db, def.code, rangeStart(c.clientFrom), rangeEnd(c.clientTo)),
                {},
                {}};
    }
    // Reached by a code that findReport knows but that has neither a case above nor the Documents
    // family.
    throw Refusal(
        QStringLiteral("%1 cannot be printed by this version of the program").arg(def.caption));
}

}  // namespace

QString templateFileOf(const ReportDefinition& def, const ReportCriteria& criteria) {
    if (def.family == ReportFamily::Reminders)
        return reminderTemplate(criteria.circulars);
    return def.templateFile;
}

// The check comes after the control row is committed, so a print refused for lack of rows has
// still updated repctrl.
PreparedReport prepareReport(Database& db, const ReportRequest& request) {
    PreparedReport prepared = prepareReportRows(db, request);
    if (prepared.rows().empty())
        throw Refusal(kNoReportData);
    return prepared;
}

PreparedReport prepareReportRows(Database& db, const ReportRequest& request) {
    const ReportDefinition* def = findReport(request.code);
    if (!def)
        throw Refusal(QStringLiteral("%1 is no report code").arg(request.code));
    // The rows must be gathered first: the title and control values written to repctrl come with
    // them.
    FamilyRows family = familyRows(db, *def, request.criteria);
    ReportRows control = writeControlRow(db, *def, request, family);

    PreparedReport prepared;
    // rows() finds the report's rows through this pointer, so it must be set before anyone calls
    // rows().
    prepared.definition = def;
    prepared.pipelines.emplace(def->pipeline, std::move(family.rows));
    prepared.companions = std::move(family.companions);
    // The preferences are the row with the lowest record. If the table is empty, min gives NULL,
    // which equals no record, and the entry has fields but no rows.
    prepared.pipelines.emplace(
        QStringLiteral("pDbprefer"),
        readTableRow(db, QStringLiteral("prefer"), QStringLiteral("record"),
                     db.scalar(QStringLiteral("SELECT min(record) FROM prefer"))));
    prepared.pipelines.emplace(QStringLiteral("pDbrepctrl"), std::move(control));
    return prepared;
}
