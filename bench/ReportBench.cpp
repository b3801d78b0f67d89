/*
 * Times one report operation on an office, then times a bare SQL or drawing equivalent, the floor,
 * and prints both times with the peak memory. main picks a branch by operation name, does the
 * set-up outside the clock, and runs the real report before its floor. The preparing floors work
 * on a separate copy of the office and are skipped where there is none, leaving their time at
 * zero. The rendering floors draw the rows the report has already prepared, so they need no copy.
 * Only the debtors' list has its row count checked against its floor.
 */
#include "bench/BenchSupport.h"
#include "bench/ReportRequests.h"
#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/ModuleCodes.h"
#include "data/Session.h"
#include "reports/IncomeExpensesReport.h"
#include "reports/ReportPreparation.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplates.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <vector>

// The reports of a demo office against their floors:
//   quill_report_bench OFFICE_DIR OPERATION
// prepare-debtors-list, prepare-outstanding, prepare-client-statement,
// prepare-income-expenses, prepare-debtors-ledger, prepare-ageing,
// prepare-statements and prepare-reminders against one SQL pass over the same
// rows (and the same writes of sumos or stmtage); render-debtors-list and
// render-outstanding to PDF against drawing the same lines straight onto PDF
// pages.
namespace {

using bench::Bare;
using bench::debtorsList;
using bench::tenantReport;

// The last month the office worked, for every client.
ReportRequest ownersReport(Session& session, qint64 code) {
    ReportRequest r;
    r.code = code;
    r.programDate = session.state().programDate;
    // The day before the program date decides the month: a program date of 1 March 2024 gives 1 to
    // 29 February, not an empty March.
    r.criteria.to = r.programDate.addDays(-1);
    r.criteria.from = QDate(r.criteria.to.year(), r.criteria.to.month(), 1);
    r.companyName = session.state().companyName;
    return r;
}

// Steps through every row keeping a copy of every column, as a prepared
// report keeps its rows for the printing; returns the number of rows.
size_t readAll(sqlite3_stmt* q) {
    // The rows stay in memory until the function returns, so allocating and copying them counts in
    // the measured time. The caller must have bound the parameters already.
    std::vector<std::vector<bench::ColumnValue>> rows;
    const int columns = sqlite3_column_count(q);
    while (sqlite3_step(q) == SQLITE_ROW) {
        std::vector<bench::ColumnValue>& row = rows.emplace_back();
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(bench::readColumn(q, c));
    }
    // Ends the read and leaves the statement ready to be stepped again; its bindings stay.
    sqlite3_reset(q);
    return rows.size();
}

// Binds the range to ?1 and ?2 as yyyy-MM-dd text, whose alphabetical order is also date order, so
// BETWEEN and < work on it.
void bindDates(sqlite3_stmt* q, const QDate& from, const QDate& to) {
    const QByteArray first = from.toString(Qt::ISODate).toUtf8();
    const QByteArray last = to.toString(Qt::ISODate).toUtf8();
    // SQLite takes its own copy here because both byte arrays are gone when this function returns,
    // before the statement is stepped.
    sqlite3_bind_text(q, 1, first.constData(), int(first.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(q, 2, last.constData(), int(last.size()), SQLITE_TRANSIENT);
}

// The month's debtors' ledger rows with the arrears of each debtor, summed
// per debtor into sumos in one transaction.
size_t floorOutstanding(Bare& b, const ReportCriteria& c) {
    // The second half gives each debtor one row with the sum of everything before the month, its
    // type NULL. Both halves must have the same width: the 17 NULLs after the sum stand for the
    // ten columns of a.* and the seven that follow, so a column added to arledger needs one more.
    // The order by client and debtor code keeps a debtor's rows together, which the loop below
    // relies on.
    sqlite3_stmt* q = b.st(
        "SELECT c.code, b.code, a.trantype, a.amt, a.*, c.name, c.add1, c.add2, c.add3, "
        "c.propname, b.floor, b.name FROM arledger a JOIN ardata b ON a.arprecno=b.record "
        "JOIN client c ON b.clrecno=c.record WHERE a.date BETWEEN ?1 AND ?2 "
        "UNION ALL SELECT c.code, b.code, NULL, sum(a.amt), NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM arledger a "
        "JOIN ardata b ON a.arprecno=b.record JOIN client c ON b.clrecno=c.record "
        "WHERE a.date<?1 GROUP BY c.code, b.code ORDER BY 1, 2");
    // The range starts at the first of the month of c.to; c.from is not used.
    bindDates(q, firstOfMonth(c.to), c.to);
    // One transaction covers the clearing and all the inserts, so there is no commit per debtor.
    b.exec("BEGIN");
    b.exec("DELETE FROM sumos");
    sqlite3_stmt* insert = b.st(
        "INSERT INTO sumos (clcode, drcode, bf, bill, rct, cn, dn, os) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    QByteArray client, debtor;
    // The slots follow the columns bf, bill, rct, cn and dn, which lets flush bind slot i to
    // parameter i + 3.
    qint64 totals[5] = {};
    // Writes the debtor gathered so far, with os as the plain sum of the five slots: 500 brought
    // forward, a bill of 200 and a receipt of -300 give 400. It captures by reference, so it has
    // to run before client, debtor and totals change.
    const auto flush = [&] {
        sqlite3_bind_text(insert, 1, client.constData(), int(client.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, debtor.constData(), int(debtor.size()), SQLITE_TRANSIENT);
        qint64 os = 0;
        for (int i = 0; i < 5; ++i) {
            sqlite3_bind_int64(insert, i + 3, totals[i]);
            os += totals[i];
        }
        sqlite3_bind_int64(insert, 8, os);
        b.run(insert);
    };
    size_t rows = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        // Fetches every column although most are not used, so that the floor pays for reading the
        // whole row.
        for (int col = 0; col < sqlite3_column_count(q); ++col)
            sqlite3_column_text(q, col);
        const QByteArray cl(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        const QByteArray dr(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
        // A change of either code closes the previous debtor. The first row has no predecessor,
        // hence the test on rows.
        if (rows > 0 && (cl != client || dr != debtor)) {
            flush();
            std::fill(std::begin(totals), std::end(totals), 0);
        }
        client = cl;
        debtor = dr;
        const QByteArray type(reinterpret_cast<const char*>(sqlite3_column_text(q, 2)));
        // The substring test puts BF and DROB in slot 0, and also the NULL type of the earlier
        // balance, since an empty array is contained in any other. DN and every type not named
        // here end in slot 4.
        const int bucket = QByteArray("BF_DROB").contains(type) ? 0
                           : type == "BL"                       ? 1
                           : type == "RT"                       ? 2
                           : type == "CN"                       ? 3
                                                                : 4;
        totals[bucket] += sqlite3_column_int64(q, 3);
        ++rows;
    }
    // The last debtor has no following row to trigger its flush; with no rows at all nothing is
    // written.
    if (rows > 0)
        flush();
    sqlite3_reset(q);
    b.exec("COMMIT");
    return rows;
}

// The bank accounts' rows of the month and each client's balance before it.
size_t floorStatement(Bare& b, const ReportCriteria& c) {
    // The second half adds one row per client with the bank balance before the month. Its type is
    // NULL, and SQLite sorts NULL first, so ordering by columns 1 and 7 puts it ahead of the
    // client's typed rows.
    sqlite3_stmt* q = b.st(
        "SELECT b.code, b.name, b.add1, b.add2, b.add3, b.propname, a.trantype, "
        "a.debit-a.credit, c.code, c.name FROM acledger a JOIN client b ON a.clrecno=b.record "
        "JOIN account c ON a.acrecno=c.record WHERE a.date BETWEEN ?1 AND ?2 AND c.actype='BK' "
        "UNION ALL SELECT b.code, NULL, NULL, NULL, NULL, NULL, NULL, sum(a.debit-a.credit), "
        "NULL, NULL FROM acledger a JOIN client b ON a.clrecno=b.record JOIN account c ON "
        "a.acrecno=c.record WHERE a.acrecno IN (SELECT record FROM account WHERE actype='BK') "
        "AND a.date<?1 AND c.actype='BK' GROUP BY b.code ORDER BY 1, 7");
    bindDates(q, firstOfMonth(c.to), c.to);
    return readAll(q);
}

// The income and expense accounts' totals per client, account and month of
// the fiscal year, summed by the database as the report sums them.
size_t floorIncomeExpenses(Bare& b, const QDate& start) {
    // The letters A and B only serve the order, putting income before expenses within a client.
    // The month is the first seven characters of the date, such as 2024-03. Rows whose debit
    // equals their credit add nothing and are left out.
    sqlite3_stmt* q = b.st(
        "SELECT b.code, min(b.name), min(b.propname), c.code, min(c.name), CASE WHEN "
        "c.actype='IN' THEN 'A' ELSE 'B' END AS sortorder, substr(a.date, 1, 7) AS month, "
        "sum(a.credit-a.debit) FROM acledger a JOIN client b ON a.clrecno=b.record JOIN account c "
        "ON a.acrecno=c.record WHERE c.actype IN ('IN', 'EX') AND c.incexp<>0 AND a.date BETWEEN "
        "?1 AND ?2 AND a.debit<>a.credit GROUP BY b.code, c.code, sortorder, month ORDER BY 1, 6, "
        "4, 7");
    // Eleven months on, then to the month's end, makes twelve whole months: a start of 1 April
    // 2023 ends on 31 March 2024.
    bindDates(q, start, endOfMonth(start.addMonths(11)));
    return readAll(q);
}

// The whole range of codes bound at `first` and the one after, as the
// reports bind their ranges: literals would let the planner choose by values
// the program's statements never show it.
void bindCodeRanges(sqlite3_stmt* q, int first = 1) {
    // String literals last as long as the program, so SQLite may use them without copying.
    sqlite3_bind_text(q, first, "!!", -1, SQLITE_STATIC);
    sqlite3_bind_text(q, first + 1, "zz", -1, SQLITE_STATIC);
}

// Reads every column of every row; returns the number of rows.
size_t floorPrepare(Bare& b) {
    // The test on b.code is never true for NULL, so debtors without a client drop out despite the
    // left join. The same two parameters bound both the client and the debtor codes.
    sqlite3_stmt* q = b.st(
        "SELECT a.*, b.code AS clcode, b.name AS clname FROM ardata a LEFT JOIN client b "
        "ON (a.clrecno=b.record) WHERE a.code BETWEEN ?1 AND ?2 AND b.code BETWEEN ?1 AND ?2 "
        "ORDER BY b.code, a.code");
    bindCodeRanges(q);
    return readAll(q);
}

// One pass over the ledger rows the tenants' reports read, in the order of
// the ageing walk, reading every column the walk reads; with `ages`, one stmtage row per
// debtor written as the statements write it. Returns the number of rows.
size_t floorTenantRows(Bare& b, const QDate& asAt, bool ages) {
    // The position of b.record in the select list below. The literal positions 6, 11, 12 and 16 in
    // the loop depend on that list too, so they have to move with it.
    constexpr int kFirstDebtorColumn = 11;
    // The settles column sorts a payment beside what it pays: a receipt with ref R9 and ref2 B1
    // files under B1, next to bill B1, while one with an empty ref2 falls back on its own ref.
    // Ordering by b.record as well keeps debtors apart even if their codes are equal.
    sqlite3_stmt* q = b.st(
        "SELECT a.record, a.arprecno, a.ref, a.ref2, a.chqno, a.date, a.amt, a.trantype, "
        "a.tranrecno, a.isint, CASE WHEN a.trantype IN ('BL','DROB','DN') THEN a.ref "
        "ELSE coalesce(NULLIF(a.ref2,''), a.ref) END AS settles, b.record, b.code, b.name, "
        "b.location, b.floor, c.code, c.name, c.propname, b.add1, b.add2, b.add3, b.contact, "
        "b.remindint, b.fileref, b.lttrtype, b.softdate, b.circular FROM arledger a "
        "JOIN ardata b ON (a.arprecno=b.record) JOIN client c ON (b.clrecno=c.record) "
        "WHERE b.code BETWEEN ?2 AND ?3 AND c.code BETWEEN ?2 AND ?3 AND a.date<=?1 "
        "ORDER BY c.code, b.code, b.record, settles, a.date, a.record");
    // The codes start at ?2 because ?1 is the date.
    bindCodeRanges(q, 2);
    const QByteArray date = asAt.toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(q, 1, date.constData(), int(date.size()), SQLITE_TRANSIENT);
    if (ages)
        b.exec("BEGIN; DELETE FROM stmtage");
    // The whole balance goes into both age1 and agettl through ?3, with zeros between: the floor
    // matches the number of rows written, not the split by age.
    sqlite3_stmt* insert = ages ? b.st(
                                      "INSERT INTO stmtage (clcode, drcode, age1, age2, age3, "
                                      "age4, age5, agettl) VALUES (?1, ?2, ?3, 0, 0, 0, 0, ?3)")
                                : nullptr;
    size_t rows = 0;
    qint64 touched = 0;
    // The value -1 means no debtor has been read yet, which stops flush from writing a row before
    // the first one.
    sqlite3_int64 debtor = -1, total = 0;
    QByteArray clcode, drcode;
    // Does nothing when no ages are wanted, so the loop can call it in both modes.
    const auto flush = [&] {
        if (!insert || debtor < 0)
            return;
        sqlite3_bind_text(insert, 1, clcode.constData(), int(clcode.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, drcode.constData(), int(drcode.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, total);
        b.run(insert);
    };
    while (sqlite3_step(q) == SQLITE_ROW) {
        // The ledger row's columns on every row, its debtor's once per debtor.
        for (int c = 0; c < kFirstDebtorColumn; ++c)
            touched += bench::touchColumn(q, c);
        if (sqlite3_column_int64(q, kFirstDebtorColumn) != debtor) {
            for (int c = kFirstDebtorColumn; c < sqlite3_column_count(q); ++c)
                touched += bench::touchColumn(q, c);
            // Comes before the new codes are stored, while clcode, drcode and total still belong
            // to the previous debtor.
            flush();
            debtor = sqlite3_column_int64(q, 11);
            clcode = reinterpret_cast<const char*>(sqlite3_column_text(q, 16));
            drcode = reinterpret_cast<const char*>(sqlite3_column_text(q, 12));
            total = 0;
        }
        total += sqlite3_column_int64(q, 6);
        ++rows;
    }
    // Writes the last debtor, which no later row closes.
    flush();
    sqlite3_reset(q);
    if (ages)
        b.exec("COMMIT");
    // Makes the result depend on touched, so the column reads above count as used.
    return touched < 0 ? 0 : rows;
}

// Ties an operation name to its report code; ages says whether the floor also writes stmtage.
struct TenantOperation {
    const char* name;
    qint64 code;
    bool ages;
};

// main searches this table by name, so another tenants' report over the same rows needs only an
// entry here.
const TenantOperation kTenantOperations[] = {
    {"prepare-debtors-ledger", module::kPrintDebtorsLedger, false},
    {"prepare-ageing", module::kPrintAgeingAnalysisReport, false},
    {"prepare-statements", module::kPrintDebtorStatementOfAccounts, true},
    {"prepare-reminders", module::kPrintReminderLettersCirculars, false},
};

// The lines the shipped template prints for each row, drawn one under another.
void floorRender(const ReportRows& rows, const QString& file, const QStringList& shown) {
    QPdfWriter writer(file);
    // Set before the painter starts, so that font metrics, page size and coordinates all use the
    // same units.
    writer.setResolution(96);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    const int lineHeight = painter.fontMetrics().height();
    // Field names are looked up once here rather than for every row. A name the rows lack gives a
    // negative index and leaves its column blank, without shifting the others.
    std::vector<int> columns;
    for (const QString& f : shown)
        columns.push_back(rows.fieldIndex(f));
    // All columns are equally wide: nine of them on a page 720 wide get 80 each, so the fourth
    // starts at 240. Text is neither wrapped nor clipped to its column.
    const qreal width = writer.width() / qreal(columns.size());
    // y is the baseline of the text, so the first line starts one line height down to stay on the
    // page.
    int y = lineHeight;
    for (const std::vector<QVariant>& row : rows.rows) {
        // With a height of 1000 and lines of 15, the last line sits at 975; at 990 the test gives
        // 1005 and a new page begins.
        if (y + lineHeight > writer.height()) {
            writer.newPage();
            y = lineHeight;
        }
        for (size_t c = 0; c < columns.size(); ++c) {
            if (columns[c] < 0)
                continue;
            const QVariant& v = row[size_t(columns[c])];
            // Money is a custom type that QVariant does not by itself turn into text, so it is
            // formatted explicitly.
            const QString text =
                v.userType() == qMetaTypeId<Money>() ? v.value<Money>().toDisplay() : v.toString();
            painter.drawText(QPointF(qreal(c) * width, y), text);
        }
        y += lineHeight;
    }
}

// Field names in printing order, from left to right.
const QStringList kDebtorLines = {"code", "name",    "location", "floor", "add1",
                                  "tel1", "contact", "area",     "terms"};
const QStringList kOutstandingLines = {"drcode", "drname",   "floor", "date",
                                       "ref",    "trantype", "ref2",  "amt"};
// The columns floorOutstanding fills in sumos, here read from the report's own rows.
const QStringList kSumosLines = {"clcode", "drcode", "bf", "bill", "rct", "cn", "dn", "os"};

}  // namespace

// The floor's copy of the office; none on a server, where floors do not apply.
void floorCopy(std::optional<Bare>& bare, Database& db, const QTemporaryDir& work) {
    // Callers test bare before running a floor, since it stays empty on a server.
    if (!bench::onServer())
        bare.emplace(db, work.path());
}

int main(int argc, char** argv) {
    // Lets the bench run without a display, unless the caller has chosen a platform. Qt reads the
    // variable when the application object is built, so this must come first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    std::optional<bench::Invocation> invocation = bench::officeAndOperation(app.arguments());
    if (!invocation)
        return 2;
    bench::Office& office = invocation->office;
    Session& session = *office.session;
    Database& db = session.db();
    const QString op = invocation->operation;
    double ours = 0, floor = 0;
    long peak = 0;
    if (op == QLatin1String("prepare-debtors-list")) {
        // Declared before bare and therefore destroyed after it, so the directory outlives the
        // copy kept in it.
        QTemporaryDir work;
        std::optional<Bare> bare;
        // The copy is made outside both timings and before the report runs.
        floorCopy(bare, db, work);
        size_t prepared = 0, read = 0;
        ours = bench::seconds(
            [&] { prepared = prepareReport(db, debtorsList(session)).rows().rows.size(); });
        // Read before the floor runs, so the floor's own memory is not included.
        peak = bench::peakMegabytes();
        if (bare)
            floor = bench::seconds([&] { read = floorPrepare(*bare); });
        // A difference is only reported on stderr; the result is still printed and the exit code
        // stays 0.
        if (bare && prepared != read)
            QTextStream(stderr) << "the floor read " << read << " rows, the report " << prepared
                                << '\n';
    } else if (op == QLatin1String("render-debtors-list")) {
        // Preparing the report and loading the template stay outside the clock, which measures
        // only the writing of the PDF.
        const PreparedReport report = prepareReport(db, debtorsList(session));
        const QString templateText = report_templates::shipped(QStringLiteral("repDrlst.rtm"));
        QTemporaryDir work;
        ours = bench::seconds(
            [&] { writeReportPdf(templateText, report, work.filePath(QStringLiteral("a.pdf"))); });
        peak = bench::peakMegabytes();
        floor = bench::seconds([&] {
            floorRender(report.rows(), work.filePath(QStringLiteral("b.pdf")), kDebtorLines);
        });
    } else if (op == QLatin1String("prepare-outstanding") ||
               op == QLatin1String("prepare-client-statement") ||
               op == QLatin1String("prepare-income-expenses")) {
        const qint64 code = op == QLatin1String("prepare-outstanding")
                                ? module::kPrintOutstandingAccounts
                            : op == QLatin1String("prepare-client-statement")
                                ? module::kPrintClientsStatementOfAccounts
                                : module::kPrintIncomeAndExpensesReport;
        const ReportRequest request = ownersReport(session, code);
        // Read ahead so that the lookup does not count in the floor's time.
        const QDate fiscalStart = fiscalYearStart(db);
        QTemporaryDir work;
        std::optional<Bare> bare;
        floorCopy(bare, db, work);
        ours = bench::seconds([&] { prepareReport(db, request); });
        peak = bench::peakMegabytes();
        if (bare) {
            floor = bench::seconds([&] {
                if (code == module::kPrintOutstandingAccounts)
                    floorOutstanding(*bare, request.criteria);
                else if (code == module::kPrintClientsStatementOfAccounts)
                    floorStatement(*bare, request.criteria);
                else
                    floorIncomeExpenses(*bare, fiscalStart);
            });
        }
    } else if (op == QLatin1String("render-outstanding")) {
        const PreparedReport report =
            prepareReport(db, ownersReport(session, module::kPrintOutstandingAccounts));
        const QString templateText = report_templates::shipped(QStringLiteral("repOs.rtm"));
        QTemporaryDir work;
        ours = bench::seconds(
            [&] { writeReportPdf(templateText, report, work.filePath(QStringLiteral("a.pdf"))); });
        peak = bench::peakMegabytes();
        // Each row's line, and each debtor's line of totals where it starts.
        floor = bench::seconds([&] {
            floorRender(report.rows(), work.filePath(QStringLiteral("b.pdf")), kOutstandingLines);
            // The totals are a separate set of rows with their own columns, so they go to a second
            // file, and both drawings count as the floor.
            floorRender(report.companions.at(QStringLiteral("pDbsumos")).rows,
                        work.filePath(QStringLiteral("c.pdf")), kSumosLines);
        });
    } else if (const auto* tenant = std::find_if(
                   std::begin(kTenantOperations), std::end(kTenantOperations),
                   [&](const TenantOperation& t) { return op == QLatin1String(t.name); });
               tenant != std::end(kTenantOperations)) {
        QTemporaryDir work;
        std::optional<Bare> bare;
        floorCopy(bare, db, work);
        // Built before the clock starts, because it queries the ledger for its last date.
        const ReportRequest request = tenantReport(session, tenant->code);
        ours = bench::seconds([&] { prepareReport(db, request); });
        peak = bench::peakMegabytes();
        if (bare)
            floor =
                bench::seconds([&] { floorTenantRows(*bare, request.criteria.to, tenant->ages); });
    } else {
        QTextStream(stderr) << "unknown operation " << op << '\n';
        // Leaves before the result line, so an unknown name never prints timings.
        return 2;
    }
    bench::result(out, op, ours, floor, peak);
    return 0;
}
