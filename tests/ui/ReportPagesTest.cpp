/*
 * Prints the same long report twice and requires the same pages: once with renderReportPdf, and
 * once with paintWhole, which lays the whole body out as a single text document. longReport builds
 * the data in memory, so no database is needed. Both files are then read back as sorted words per
 * page, and the page counts, the words and the outline titles with their pages are compared. For
 * that to be fair, both have to work from the same template and the same prepared rows.
 */
#include "data/ModuleCodes.h"
#include "data/Money.h"
#include "reports/BodyPages.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportPageLayout.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplates.h"

#include <gtest/gtest.h>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Wraps the amount as Money and not as a bare number, to suit the columns declared with
// FieldType::Money.
QVariant money(qint64 cents) {
    return QVariant::fromValue(Money::fromCents(cents));
}

// Clients with debtors of one or several lines each, addresses of one to
// three lines, and a companion row of totals for every other debtor: long
// enough that the body is laid out in several pieces.
PreparedReport longReport(qint64 code, int clients, int debtors, int lines, bool pagePerClient) {
    PreparedReport report;
    report.definition = findReport(code);
    ReportRows rows;
    // The order of this list is also the order of the cells: each row below is filled by walking
    // it, then adding area, amt and date. A new field has to be added in both places.
    const QStringList text = {"clcode",   "clname", "propname", "code",     "name",
                              "location", "floor",  "add1",     "add2",     "add3",
                              "tel1",     "tel2",   "contact",  "measure",  "terms",
                              "drcode",   "drname", "ref",      "trantype", "ref2"};
    for (const QString& f : text)
        rows.fields.push_back({f, FieldType::Text});
    rows.fields.push_back({QStringLiteral("area"), FieldType::Money});
    rows.fields.push_back({QStringLiteral("amt"), FieldType::Money});
    rows.fields.push_back({QStringLiteral("date"), FieldType::Date});
    ReportRows sumos;
    sumos.fields = {{"clcode", FieldType::Text}, {"drcode", FieldType::Text}};
    for (const char* f : {"bf", "bill", "rct", "cn", "dn", "os"})
        sumos.fields.push_back({QString::fromLatin1(f), FieldType::Money});
    for (int c = 0; c < clients; ++c) {
        // The numbers are padded to three digits, as in OWNER007, so that the codes sort as text
        // in the order they are made.
        const QString client = QStringLiteral("OWNER%1").arg(c, 3, 10, QLatin1Char('0'));
        for (int d = 0; d < debtors; ++d) {
            const QString debtor = QStringLiteral("T%1-%2").arg(c).arg(d, 3, 10, QLatin1Char('0'));
            // Only even debtors get a totals row, so the odd ones test a debtor without a
            // companion. The last figure is the sum of the others: for d = 2 it is 2 + 200 - 100 +
            // 0 + 7 = 109, which is 51 * 2 + 7.
            if (d % 2 == 0)
                sumos.rows.push_back({client, debtor, money(d), money(100 * d), money(-50 * d),
                                      money(0), money(7), money(51 * d + 7)});
            for (int l = 0; l < lines; ++l) {
                std::vector<QVariant> row;
                // The codes are matched first, as they tie the rows to their client and totals.
                // Every third debtor has a blank second address line and every seventh a long
                // first one that wraps, so the entries differ in height and page breaks fall in
                // different places.
                for (const QString& f : text) {
                    if (f == QLatin1String("clcode"))
                        row.push_back(client);
                    else if (f == QLatin1String("code") || f == QLatin1String("drcode"))
                        row.push_back(debtor);
                    else if (f == QLatin1String("add2") && d % 3 == 0)
                        row.push_back(QString());
                    else if (f == QLatin1String("add1") && d % 7 == 0)
                        row.push_back(QStringLiteral("Flat %1, a rather long street name that "
                                                     "wraps in its column of the list")
                                          .arg(d));
                    else
                        row.push_back(QStringLiteral("%1 %2").arg(f).arg(d));
                }
                row.push_back(money(1000 * d + 5));
                row.push_back(money(-2500 * l + d));
                // Keeps the day between 1 and 28 however many lines are asked for, so the date is
                // always valid.
                row.push_back(QDate(2024, 6, 1 + l % 28));
                rows.rows.push_back(row);
            }
        }
    }
    report.pipelines.emplace(report.definition->pipeline, rows);
    // A single control row, with its cells in the order of these fields. The last one, bool1,
    // carries the choice of a page per client to the template.
    ReportRows control;
    control.fields = {{"str1", FieldType::Text},
                      {"coname", FieldType::Text},
                      {"prgdate", FieldType::Date},
                      {"bool1", FieldType::Boolean}};
    control.rows.push_back({QStringLiteral("A Long Report"), QStringLiteral("HARBOUR LANE AGENCY"),
                            QDate(2024, 6, 30), pagePerClient});
    report.pipelines.emplace(QStringLiteral("pDbrepctrl"), control);
    report.pipelines.emplace(QStringLiteral("pDbprefer"), ReportRows{});
    // The totals are found by client and debtor code together, so both columns must be present in
    // sumos and in the main rows.
    report.companions.emplace(
        QStringLiteral("pDbsumos"),
        CompanionRows{{QStringLiteral("clcode"), QStringLiteral("drcode")}, sumos});
    return report;
}

// A page header or footer laid out over the full page width. The text width must be set before the
// size is read, since the height depends on where the lines wrap.
std::unique_ptr<QTextDocument> band(const QString& html, QPdfWriter& writer) {
    auto doc = newDocument(html, writer);
    doc->setTextWidth(writer.width());
    return doc;
}

// The report painted from one document of its whole body, as it was before
// the body was laid out in pieces; returns the page of each outline title.
std::vector<std::pair<QString, int>> paintWhole(const QString& tmpl, const PreparedReport& report,
                                                const QString& file) {
    QPdfWriter writer(file);
    // Set before the width and height are read, because both are counted in dots at this
    // resolution.
    writer.setResolution(96);
    writer.setPageLayout(pageLayout(templatePage(tmpl)));
    const qreal width = writer.width();
    const qreal height = writer.height();
    // The header and footer are measured once, without page numbers, and these heights hold for
    // every page. The page count is not known until the body has been laid out in the space they
    // leave.
    const qreal header =
        band(renderPass(tmpl, report, TemplatePass::PageHeader), writer)->size().height();
    const qreal footer =
        band(renderPass(tmpl, report, TemplatePass::PageFooter), writer)->size().height();
    const qreal bodyHeight = height - header - footer;
    auto body = newDocument(renderPass(tmpl, report, TemplatePass::Body), writer);
    // Giving the document a page size makes Qt break it into pages of the body height, which is
    // where the page count comes from.
    body->setPageSize(QSizeF(width, bodyHeight));
    const int pages = body->pageCount();
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        // The painter starts on the first page by itself; a new page here for page 0 would leave a
        // blank one in front.
        if (page > 0)
            writer.newPage();
        // Rendered again for each page, now with its number counted from 1 and the total.
        auto top =
            band(renderPass(tmpl, report, TemplatePass::PageHeader, page + 1, pages), writer);
        drawDocument(painter, *top, QRectF(QPointF(0, 0), top->size()));
        // A block that starts right where a page ends would be drawn at its
        // foot too, clipped away, where a reader still finds its text.
        painter.save();
        // Moves the document so that the top of this page's slice lands just under the header.
        // With a header of 100 and a body height of 800, page 2 shifts by 100 - 1600 = -1500, and
        // the slice starting at 1600 is drawn at 100.
        painter.translate(0, header - page * bodyHeight);
        drawDocument(painter, *body, QRectF(0, page * bodyHeight, width, bodyHeight - 0.01));
        painter.restore();
        auto bottom =
            band(renderPass(tmpl, report, TemplatePass::PageFooter, page + 1, pages), writer);
        painter.save();
        painter.translate(0, height - footer);
        drawDocument(painter, *bottom, QRectF(QPointF(0, 0), bottom->size()));
        painter.restore();
    }
    // Completes the PDF, which the caller reads back afterwards. The titles below come from the
    // document, not from the painter.
    painter.end();
    std::vector<std::pair<QString, int>> titles;
    for (QTextBlock block = body->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(QLatin1String("outline1"))) {
                // The page is the block's top divided by the body height and cut to a whole
                // number: with a height of 800, a heading at 1700 is on page 2, counted from 0
                // like the outline of the renderer.
                titles.push_back(
                    {block.text().simplified(),
                     int(body->documentLayout()->blockBoundingRect(block).top() / bodyHeight)});
                // A heading can be made of several fragments with the same anchor; it counts once.
                break;
            }
        }
    }
    return titles;
}

// The words of each page of the file, sorted: the order a reader extracts
// them in turns on fractions of a point.
std::vector<std::string> sortedPageWords(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so the split leaves one empty piece after the
    // last page.
    pages.removeLast();
    std::vector<std::string> words;
    for (const QString& page : pages) {
        QStringList list =
            page.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        list.sort();
        words.push_back(list.join(QLatin1Char(' ')).toStdString());
    }
    return words;
}

TEST(ReportPages, ALongBodyLaidOutInPiecesPrintsAsOneDocumentOfItWould) {
    struct Case {
        const char* name;
        const char* templateName;
        qint64 code;
        int debtors;
        int lines;
        bool pagePerClient;
    };
    // The first two cases differ only in the page per client; the third adds several lines per
    // debtor and uses the totals.
    const std::vector<Case> cases = {
        {"debtors' list", "repDrlst.rtm", module::kPrintDebtorsList, 30, 1, false},
        {"a page per client", "repDrlst.rtm", module::kPrintDebtorsList, 30, 1, true},
        {"nested groups with companions", "repOs.rtm", module::kPrintOutstandingAccounts, 20, 3,
         false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tmpl = report_templates::shipped(QString::fromLatin1(c.templateName));
        // With 48 clients, the first two cases have 48 * 30 = 1440 rows and the third 48 * 20 * 3
        // = 2880.
        const PreparedReport report = longReport(c.code, 48, c.debtors, c.lines, c.pagePerClient);
        const QString pieces = dir.filePath(QStringLiteral("pieces.pdf"));
        const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
        const PaintedReport painted = renderReportPdf(tmpl, report, pieces);
        const std::vector<std::pair<QString, int>> titles = paintWhole(tmpl, report, whole);

        const std::vector<std::string> printed = sortedPageWords(pieces);
        const std::vector<std::string> expected = sortedPageWords(whole);
        // Guards the test itself: a report of a few pages might not be split into pieces at all.
        EXPECT_GT(painted.pages, 20);
        EXPECT_EQ(printed.size(), size_t(painted.pages));
        // The loop indexes both lists by page, so unequal counts must stop the test here.
        ASSERT_EQ(printed.size(), expected.size());
        // Stops at the first page that differs, since a shifted break would make the pages after
        // it differ as well.
        for (size_t page = 0; page < printed.size(); ++page)
            ASSERT_EQ(printed[page], expected[page]) << "page " << page;
        ASSERT_EQ(painted.outline.size(), titles.size());
        for (size_t i = 0; i < titles.size(); ++i) {
            EXPECT_EQ(painted.outline[i].title, titles[i].first);
            EXPECT_EQ(painted.outline[i].page, titles[i].second) << titles[i].first.toStdString();
        }
    }
}

}  // namespace
