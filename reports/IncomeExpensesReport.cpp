/*
 * Builds a year's income and expenses table by turning month totals from the database into one
 * wide row per client and account. The preferences fix the fiscal year; its months set the
 * headings, the query's date range and a map from month text to column. The query returns its
 * totals sorted by client, section and account, so a single pass can open a new row whenever one
 * of these changes and add each amount to its month and to the total. The shape, the empty rows
 * and the column map all depend on the order of kTextFields.
 */
#include "reports/IncomeExpensesReport.h"

#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/EngineSql.h"
#include "data/Refusal.h"

namespace {

// One total per client, account and month; a ledger row of nothing is left
// out, so an account with no movement in the year is not listed.
const QString kMonthTotalsPattern = QStringLiteral(
    "SELECT b.code AS clcode, min(b.name) AS clname, min(b.propname) AS propname, "
    "c.code AS accode, min(c.name) AS acname, "
    "CASE WHEN c.actype='IN' THEN 'A' ELSE 'B' END AS sortorder, "
    "CASE WHEN c.actype='IN' THEN 'Income' ELSE 'Expenses' END AS section, "
    "%1 AS month, sum(a.credit-a.debit) AS amt "
    "FROM acledger a JOIN client b ON (a.clrecno=b.record) JOIN account c ON (a.acrecno=c.record) "
    "WHERE c.actype IN ('IN', 'EX') AND c.incexp<>0 AND b.code BETWEEN :cCode1 AND :cCode2 "
    "AND a.date BETWEEN :dDate1 AND :dDate2 AND a.debit<>a.credit "
    "GROUP BY b.code, c.code, sortorder, section, month "
    "ORDER BY clcode, sortorder, accode, month");

// The engine's month expression has to give text of the form yyyy-MM, as the column map in
// incomeExpensesRows is keyed that way; an amount whose month is not in the map is passed over.
const QString& monthTotalsSql(const Database& db) {
    return engine_sql::perEngine(db, [](Database::Engine engine) {
        return kMonthTotalsPattern.arg(engine_sql::month(engine, QStringLiteral("a.date")));
    });
}

const std::array<const char*, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// These seven names are both columns of the query and the leading fields of each row, so mon1 sits
// at index 7, mon12 at 18 and monttl at 19.
const QStringList kTextFields = {"clcode", "clname",    "propname", "accode",
                                 "acname", "sortorder", "section"};

ReportRows incomeExpensesShape() {
    ReportRows rows;
    for (const QString& f : kTextFields)
        rows.fields.push_back({f, FieldType::Text});
    for (int k = 1; k <= 12; ++k)
        rows.fields.push_back({QStringLiteral("mon%1").arg(k), FieldType::Money});
    rows.fields.push_back({QStringLiteral("monttl"), FieldType::Money});
    return rows;
}

// Needs the query to stand on a row, whose texts it copies. The thirteen zeros are the twelve
// months and the total, so a month without movement holds zero rather than null.
std::vector<QVariant> emptyRow(const Query& q) {
    std::vector<QVariant> row;
    for (const QString& f : kTextFields)
        row.push_back(q.text(f));
    for (int k = 0; k < 13; ++k)
        row.push_back(QVariant::fromValue(Money()));
    return row;
}

}  // namespace

std::array<QDate, 12> fiscalMonths(int firstMonth, int year) {
    std::array<QDate, 12> months;
    // Adding months carries over the year end: a first month of 4 in 2024 runs from April 2024 to
    // March 2025.
    const QDate first(year, firstMonth, 1);
    for (int k = 0; k < 12; ++k)
        months[size_t(k)] = first.addMonths(k);
    return months;
}

QDate fiscalYearStart(Database& db) {
    Query q =
        db.query(QStringLiteral("SELECT fiscal1, curryear FROM prefer ORDER BY record LIMIT 1"));
    // An empty preferences table gives a null date, and a month outside 1 to 12 gives an invalid
    // one; incomeExpensesRows refuses both.
    if (!q.next())
        return {};
    return QDate(int(q.integer(1)), int(q.integer(0)), 1);
}

FamilyRows incomeExpensesRows(Database& db, const ReportCriteria& criteria) {
    const QDate start = fiscalYearStart(db);
    if (!start.isValid())
        throw Refusal(QStringLiteral("The preferences hold no valid fiscal year"));
    const std::array<QDate, 12> months = fiscalMonths(start.month(), start.year());
    const QDate end = endOfMonth(months.back());

    FamilyRows family;
    family.title = QStringLiteral("INCOME AND EXPENSES REPORT FOR THE YEAR ENDED %1 %2")
                       .arg(monthName(end.month(), QStringLiteral("eng")).toUpper())
                       .arg(end.year());
    QHash<QString, size_t> column;
    for (size_t k = 0; k < months.size(); ++k) {
        const QDate m = months[k];
        family.control.emplace_back(QStringLiteral("sstr%1").arg(k + 1),
                                    QStringLiteral("%1 %2")
                                        .arg(QLatin1String(kShortMonths[size_t(m.month() - 1)]))
                                        .arg(m.year()));
        // For a year starting in April 2024, "2024-04" maps to index 7 and "2025-03" to index 18.
        column.insert(m.toString(QStringLiteral("yyyy-MM")), kTextFields.size() + k);
    }
    // This date is only passed on for printing; the period of the figures comes from the fiscal
    // year.
    family.control.emplace_back(QStringLiteral("repdate"), criteria.to);

    family.rows = incomeExpensesShape();
    Query q = db.query(monthTotalsSql(db), {{":cCode1", rangeStart(criteria.clientFrom)},
                                            {":cCode2", rangeEnd(criteria.clientTo)},
                                            {":dDate1", start},
                                            {":dDate2", end}});
    const size_t total = family.rows.fields.size() - 1;
    QString client, account, order;
    while (q.next()) {
        const QString c = q.text(QStringLiteral("clcode"));
        const QString a = q.text(QStringLiteral("accode"));
        const QString o = q.text(QStringLiteral("sortorder"));
        // The first result always opens a row, even if its keys are empty like the initial ones.
        // This comparison depends on the query's order: unsorted results would split one account
        // over several rows.
        if (family.rows.rows.empty() || c != client || a != account || o != order) {
            family.rows.rows.push_back(emptyRow(q));
            client = c;
            account = a;
            order = o;
        }
        const auto month = column.constFind(q.text(QStringLiteral("month")));
        if (month == column.cend())
            continue;
        std::vector<QVariant>& row = family.rows.rows.back();
        const Money amt = q.money(QStringLiteral("amt"));
        row[*month] = QVariant::fromValue(row[*month].value<Money>() + amt);
        row[total] = QVariant::fromValue(row[total].value<Money>() + amt);
    }
    return family;
}
