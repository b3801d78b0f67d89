/*
 * Builds the demo office from start to finish and reports what it holds. The preferences are set
 * first, because the documents that follow must fall within the allowed dates; then come clients
 * and debtors, opening balances and the months in order. One generator, seeded from the options,
 * is handed through all the steps.
 */
#include "demo/DemoOffice.h"

#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/PreferencesStore.h"
#include "demo/DemoSteps.h"

#include <algorithm>

namespace {

// The allowed document dates cover the opening balances and every month worked.
void prepareOffice(Database& db, const DemoOptions& options) {
    PreferencesStore store(db);
    const Preferences before = store.load();
    Preferences after = before;
    // The year is taken from the day before the first month, where the opening balances lie: work
    // starting on 1 January 2024 needs dates from 1 January 2023.
    after.date1 = QDate(options.firstMonth.addDays(-1).year(), 1, 1);
    after.date2 = QDate(options.firstMonth.addMonths(options.months).year(), 12, 31);
    const DemoFiscalYear year =
        demoFiscalYear(before.fiscal1, options.firstMonth, std::max(options.months, 1));
    after.fiscal1 = year.fiscal1;
    after.curryear = year.curryear;
    store.save(before, after);
    store.fixCompanyName(QStringLiteral("Demo Property Management"));
}

}  // namespace

DemoFiscalYear demoFiscalYear(int fiscal1, QDate firstMonth, int months) {
    const QDate last = firstOfMonth(firstMonth).addMonths(months - 1);
    // The earliest month the fiscal year has to cover: the first month worked, or eleven months
    // before the last when the work is longer than a year.
    const QDate wanted = std::max(firstOfMonth(firstMonth), last.addMonths(-11));
    QDate start(last.year(), fiscal1, 1);
    // For work from January to March 2024 and a year starting in April, April 2024 is too late and
    // becomes April 2023, which covers January. A year starting in March would miss January, so
    // the result falls back to January 2024.
    if (start > last)
        start = start.addYears(-1);
    // A stored month outside 1 to 12 gives an invalid date and also takes the fallback.
    if (start.isValid() && start <= wanted)
        return {fiscal1, start.year()};
    return {wanted.month(), wanted.year()};
}

const std::vector<QString>& demoTables() {
    static const std::vector<QString> tables = {
        QStringLiteral("client"),   QStringLiteral("ardata"),  QStringLiteral("artobill"),
        QStringLiteral("bill"),     QStringLiteral("billdet"), QStringLiteral("rct"),
        QStringLiteral("rctdet"),   QStringLiteral("cn"),      QStringLiteral("cndet"),
        QStringLiteral("dn"),       QStringLiteral("dndet"),   QStringLiteral("cltran"),
        QStringLiteral("arledger"), QStringLiteral("cledger"), QStringLiteral("acledger")};
    return tables;
}

bool isEmptyOffice(Database& db) {
    for (const QString& table : demoTables()) {
        // SQL cannot bind a table name as a parameter, so it is put into the text; the names come
        // only from the fixed list above.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong() > 0)
            return false;
    }
    return true;
}

QString DemoSummary::line() const {
    QStringList parts;
    for (const auto& [table, count] : rows)
        parts << QStringLiteral("%1 %2").arg(table).arg(count);
    return parts.join(QStringLiteral(", ")) +
           QStringLiteral("; debtors' balance %1").arg(debtorsBalance.toDisplay());
}

DemoSummary summarizeOffice(Database& db) {
    DemoSummary summary;
    for (const QString& table : demoTables()) {
        summary.rows.emplace_back(
            table, db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong());
    }
    summary.debtorsBalance = Money::fromCents(
        db.scalar(QStringLiteral("SELECT coalesce(sum(amt), 0) FROM arledger")).toLongLong());
    return summary;
}

DemoSummary buildDemoOffice(Database& db, const DemoOptions& options, const RunFeedback& feedback) {
    DemoRandom random(options.seed);
    prepareOffice(db, options);
    const DemoMasters masters = addDemoMasters(db, options, random, feedback);
    feedback.setStatus(QStringLiteral("Adding opening balances"));
    addDemoOpenings(db, random, options.firstMonth.addDays(-1));
    for (int i = 0; i < options.months; ++i)
        workDemoMonth(db, masters, random, options.firstMonth.addMonths(i), feedback);
    return summarizeOffice(db);
}
