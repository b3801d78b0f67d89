#include "bench/BenchSupport.h"
#include "data/Database.h"
#include "data/ModuleCodes.h"
#include "data/Session.h"
#include "reports/ReportPreparation.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplates.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>

// The debtors' list and the tenants' reports of a demo office against their floors:
//   quill_report_bench OFFICE_DIR prepare-debtors-list|render-debtors-list|
//       prepare-debtors-ledger|prepare-ageing|prepare-statements|prepare-reminders
// Preparing it against one SQL pass over the same rows; rendering it to PDF
// against drawing the same lines straight onto PDF pages.
namespace {

using bench::Bare;

ReportRequest debtorsList(Session& session) {
    ReportRequest r;
    r.code = module::kPrintDebtorsList;
    r.programDate = session.state().programDate;
    r.criteria = defaultCriteria(r.programDate);
    r.companyName = session.state().companyName;
    return r;
}

// Reads every column of every row; returns the number of rows.
size_t floorPrepare(Bare& b) {
    sqlite3_stmt* q = b.st(
        "SELECT a.*, b.code AS clcode, b.name AS clname FROM ardata a LEFT JOIN client b "
        "ON (a.clrecno=b.record) WHERE a.code BETWEEN '!!' AND 'zz' AND b.code BETWEEN '!!' "
        "AND 'zz' ORDER BY b.code, a.code");
    size_t rows = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(q); ++c)
            sqlite3_column_text(q, c);
        ++rows;
    }
    sqlite3_reset(q);
    return rows;
}

// The tenants' reports over every debtor as at the office's last ledger
// date, so that the month of the statements and the ledger is one of work.
ReportRequest tenantReport(Session& session, qint64 code) {
    ReportRequest r = debtorsList(session);
    r.code = code;
    const QDate last =
        session.db().scalar(QStringLiteral("SELECT max(date) FROM arledger")).toDate();
    r.criteria = defaultCriteria(last);
    r.criteria.to = last;
    r.criteria.reminderDueDay = false;
    return r;
}

// One pass over the ledger rows the tenants' reports read, in the order of
// the ageing walk, reading every column; with `ages`, one stmtage row per
// debtor written as the statements write it. Returns the number of rows.
size_t floorTenantRows(Bare& b, const QDate& asAt, bool ages) {
    sqlite3_stmt* q = b.st(
        "SELECT a.record, a.arprecno, a.ref, a.ref2, a.chqno, a.date, a.amt, a.trantype, "
        "a.tranrecno, a.isint, CASE WHEN a.trantype IN ('BL','DROB','DN') THEN a.ref "
        "ELSE coalesce(NULLIF(a.ref2,''), a.ref) END AS settles, b.record, b.code, b.name, "
        "b.location, b.floor, c.code, c.name, c.propname, b.add1, b.add2, b.add3, b.contact, "
        "b.remindint, b.fileref, b.lttrtype, b.softdate, b.circular FROM arledger a "
        "JOIN ardata b ON (a.arprecno=b.record) JOIN client c ON (b.clrecno=c.record) "
        "WHERE b.code BETWEEN '!!' AND 'zz' AND c.code BETWEEN '!!' AND 'zz' AND a.date<=?1 "
        "ORDER BY c.code, b.code, b.record, settles, a.date, a.record");
    const QByteArray date = asAt.toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(q, 1, date.constData(), int(date.size()), SQLITE_TRANSIENT);
    if (ages)
        b.exec("BEGIN; DELETE FROM stmtage");
    sqlite3_stmt* insert = ages ? b.st(
                                      "INSERT INTO stmtage (clcode, drcode, age1, age2, age3, "
                                      "age4, age5, agettl) VALUES (?1, ?2, ?3, 0, 0, 0, 0, ?3)")
                                : nullptr;
    size_t rows = 0;
    sqlite3_int64 debtor = -1, total = 0;
    QByteArray clcode, drcode;
    const auto flush = [&] {
        if (!insert || debtor < 0)
            return;
        sqlite3_bind_text(insert, 1, clcode.constData(), int(clcode.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, drcode.constData(), int(drcode.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, total);
        b.run(insert);
    };
    while (sqlite3_step(q) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(q); ++c)
            sqlite3_column_text(q, c);
        if (sqlite3_column_int64(q, 11) != debtor) {
            flush();
            debtor = sqlite3_column_int64(q, 11);
            clcode = reinterpret_cast<const char*>(sqlite3_column_text(q, 16));
            drcode = reinterpret_cast<const char*>(sqlite3_column_text(q, 12));
            total = 0;
        }
        total += sqlite3_column_int64(q, 6);
        ++rows;
    }
    flush();
    sqlite3_reset(q);
    if (ages)
        b.exec("COMMIT");
    return rows;
}

struct TenantOperation {
    const char* name;
    qint64 code;
    bool ages;
};

const TenantOperation kTenantOperations[] = {
    {"prepare-debtors-ledger", module::kPrintDebtorsLedger, false},
    {"prepare-ageing", module::kPrintAgeingAnalysisReport, false},
    {"prepare-statements", module::kPrintDebtorStatementOfAccounts, true},
    {"prepare-reminders", module::kPrintReminderLettersCirculars, false},
};

// The lines the shipped template prints for each debtor, drawn one under another.
void floorRender(const ReportRows& rows, const QString& file) {
    QPdfWriter writer(file);
    writer.setResolution(96);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    const int lineHeight = painter.fontMetrics().height();
    const QStringList shown = {"code", "name",    "location", "floor", "add1",
                               "tel1", "contact", "area",     "terms"};
    std::vector<int> columns;
    for (const QString& f : shown)
        columns.push_back(rows.fieldIndex(f));
    const qreal width = writer.width() / qreal(columns.size());
    int y = lineHeight;
    for (const std::vector<QVariant>& row : rows.rows) {
        if (y + lineHeight > writer.height()) {
            writer.newPage();
            y = lineHeight;
        }
        for (size_t c = 0; c < columns.size(); ++c) {
            const QVariant& v = row[size_t(columns[c])];
            const QString text =
                v.userType() == qMetaTypeId<Money>() ? v.value<Money>().toDisplay() : v.toString();
            painter.drawText(QPointF(qreal(c) * width, y), text);
        }
        y += lineHeight;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: quill_report_bench OFFICE_DIR OPERATION\n";
        return 2;
    }
    bench::Office office = bench::copyOffice(args[1]);
    Session& session = *office.session;
    Database& db = session.db();
    const QString op = args[2];
    double ours = 0, floor = 0;
    long peak = 0;
    if (op == QLatin1String("prepare-debtors-list")) {
        QTemporaryDir work;
        Bare bare(db, work.path());
        size_t prepared = 0, read = 0;
        ours = bench::seconds(
            [&] { prepared = prepareReport(db, debtorsList(session)).rows().rows.size(); });
        peak = bench::peakMegabytes();
        floor = bench::seconds([&] { read = floorPrepare(bare); });
        if (prepared != read)
            QTextStream(stderr) << "the floor read " << read << " rows, the report " << prepared
                                << '\n';
    } else if (op == QLatin1String("render-debtors-list")) {
        const PreparedReport report = prepareReport(db, debtorsList(session));
        const QString templateText = report_templates::shipped(QStringLiteral("repDrlst.rtm"));
        QTemporaryDir work;
        ours = bench::seconds(
            [&] { writeReportPdf(templateText, report, work.filePath(QStringLiteral("a.pdf"))); });
        peak = bench::peakMegabytes();
        floor = bench::seconds(
            [&] { floorRender(report.rows(), work.filePath(QStringLiteral("b.pdf"))); });
    } else if (const auto* tenant = std::find_if(
                   std::begin(kTenantOperations), std::end(kTenantOperations),
                   [&](const TenantOperation& t) { return op == QLatin1String(t.name); });
               tenant != std::end(kTenantOperations)) {
        QTemporaryDir work;
        Bare bare(db, work.path());
        const ReportRequest request = tenantReport(session, tenant->code);
        ours = bench::seconds([&] { prepareReport(db, request); });
        peak = bench::peakMegabytes();
        floor = bench::seconds([&] { floorTenantRows(bare, request.criteria.to, tenant->ages); });
    } else {
        QTextStream(stderr) << "unknown operation " << op << '\n';
        return 2;
    }
    bench::result(out, op, ours, floor, peak);
    return 0;
}
