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

// The debtors' list of a demo office against its floors:
//   quill_report_bench OFFICE_DIR prepare-debtors-list|render-debtors-list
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
    } else {
        QTextStream(stderr) << "unknown operation " << op << '\n';
        return 2;
    }
    bench::result(out, op, ours, floor, peak);
    return 0;
}
