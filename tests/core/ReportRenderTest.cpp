/*
 * Renders small templates over a hand-made report and compares the text exactly, so grouping, sums
 * and companion lookups can be checked without a database. sampleReport() builds what preparation
 * would deliver: main rows, control rows and one companion table. Each template names its grouping
 * and summed columns in meta elements, and renderPass nests the rows accordingly. The tests cut
 * the rendered text at square brackets, so whatever comes before the first bracket does not
 * matter.
 */
#include "data/ModuleCodes.h"
#include "data/Money.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportRenderer.h"

#include <gtest/gtest.h>

namespace {

QVariant money(qint64 cents) {
    return QVariant::fromValue(Money::fromCents(cents));
}

// Two clients, the first with two debtors, and a companion row for two of
// the three debtors.
PreparedReport sampleReport() {
    PreparedReport report;
    report.definition = findReport(module::kPrintOutstandingAccounts);
    ReportRows rows;
    rows.fields = {
        {"clcode", FieldType::Text}, {"drcode", FieldType::Text}, {"amt", FieldType::Money}};
    // D1 occurs under both clients, so debtor groups must be kept within their client. Grouping by
    // drcode alone would add the 0.05 of C2 to the 3.50 of C1.
    rows.rows = {{QStringLiteral("C1"), QStringLiteral("D1"), money(100)},
                 {QStringLiteral("C1"), QStringLiteral("D1"), money(250)},
                 {QStringLiteral("C1"), QStringLiteral("D2"), money(1000)},
                 {QStringLiteral("C2"), QStringLiteral("D1"), money(5)}};
    report.pipelines.emplace(report.definition->pipeline, rows);
    ReportRows control;
    control.fields = {{"bool1", FieldType::Boolean}};
    control.rows = {{true}};
    report.pipelines.emplace(QStringLiteral("pDbrepctrl"), control);
    report.pipelines.emplace(QStringLiteral("pDbprefer"), ReportRows{});
    ReportRows sumos;
    sumos.fields = {
        {"clcode", FieldType::Text}, {"drcode", FieldType::Text}, {"os", FieldType::Money}};
    // The companion rows stand in another order than the main rows, and C1 with D2 has none. They
    // can therefore be matched only by the two key columns, not by position.
    sumos.rows = {{QStringLiteral("C2"), QStringLiteral("D1"), money(777)},
                  {QStringLiteral("C1"), QStringLiteral("D1"), money(350)}};
    report.companions.emplace(
        QStringLiteral("pDbsumos"),
        CompanionRows{{QStringLiteral("clcode"), QStringLiteral("drcode")}, sumos});
    return report;
}

TEST(ReportRender, NestedGroupsSumPerLevelAndCompanionsFollowTheirRow) {
    // The sums build up by level: 1.00 and 2.50 give 3.50 for D1, 10.00 more gives 13.50 for C1,
    // and 0.05 from C2 makes the total 13.55. The caret shows that newPage is set for the second
    // client but not for the first. "none" shows the inverted section for a debtor without a
    // companion row.
    const QString tmpl = QStringLiteral(
        "<meta name=\"group-by\" content=\"clcode drcode\"><meta name=\"sum\" content=\"amt\">"
        "{{#body}}{{#groups}}[{{#newPage}}^{{/newPage}}{{clcode}}"
        "{{#groups}}({{drcode}}:{{#rows}}{{amt}};{{/rows}}={{sum.amt}}"
        "{{#pDbsumos}} os {{os}}{{/pDbsumos}}{{^pDbsumos}} none{{/pDbsumos}})"
        "{{/groups}}={{sum.amt}}]{{/groups}}{{#summary}}T{{sum.amt}}{{/summary}}{{/body}}");
    const QString html = renderPass(tmpl, sampleReport(), TemplatePass::Body);
    EXPECT_EQ(html.mid(html.indexOf(QLatin1Char('['))).toStdString(),
              "[C1(D1:1.00;2.50;=3.50 os 3.50)(D2:10.00;=10.00 none)=13.50]"
              "[^C2(D1:0.05;=0.05 os 7.77)=0.05]T13.55");
}

// A group holds only the lists and companions its template reads; what it
// reads must still be the row's own, not the group's found instead.
TEST(ReportRender, RowsReadWhereverTheTemplateReadsThem) {
    struct Case {
        const char* name;
        const char* groupBy;
        const char* body;
        const char* expected;
    };
    // In the first case each row must look up its own companion, so D1 prints 3.50 twice and D2
    // nothing. In the second, the outer rows span all debtors of the client while the inner ones
    // hold one debtor. In the third there is only one level, so the inner groups tag finds the
    // outer list again and each of the two passes prints all four amounts.
    const std::vector<Case> cases = {
        {"a companion read in the rows of the outer groups", "clcode drcode",
         "{{#groups}}{{clcode}}<{{#rows}}{{drcode}}{{#pDbsumos}}={{os}}{{/pDbsumos}};{{/rows}}>"
         "{{/groups}}",
         "C1<D1=3.50;D1=3.50;D2;>C2<D1=7.77;>"},
        {"rows read at both depths", "clcode drcode",
         "{{#groups}}{{#rows}}{{amt}},{{/rows}}"
         "{{#groups}}({{#rows}}{{amt}};{{/rows}}){{/groups}}|{{/groups}}",
         "1.00,2.50,10.00,(1.00;2.50;)(10.00;)|0.05,(0.05;)|"},
        {"groups deeper than the report's, read as the scan cannot follow", "clcode",
         "{{#groups}}{{#groups}}{{#rows}}{{amt}};{{/rows}}{{/groups}}|{{/groups}}",
         "1.00;2.50;10.00;0.05;|1.00;2.50;10.00;0.05;|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tmpl =
            QStringLiteral("<meta name=\"group-by\" content=\"%1\">{{#body}}[%2]{{/body}}")
                .arg(QLatin1String(c.groupBy), QLatin1String(c.body));
        const QString html = renderPass(tmpl, sampleReport(), TemplatePass::Body);
        // The template bodies contain no square brackets, so the first and last ones in the page
        // enclose exactly the rendered body.
        const qsizetype open = html.indexOf(QLatin1Char('['));
        EXPECT_EQ(html.mid(open + 1, html.lastIndexOf(QLatin1Char(']')) - open - 1).toStdString(),
                  c.expected);
    }
}

}  // namespace
