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
    sumos.rows = {{QStringLiteral("C2"), QStringLiteral("D1"), money(777)},
                  {QStringLiteral("C1"), QStringLiteral("D1"), money(350)}};
    report.companions.emplace(
        QStringLiteral("pDbsumos"),
        CompanionRows{{QStringLiteral("clcode"), QStringLiteral("drcode")}, sumos});
    return report;
}

TEST(ReportRender, NestedGroupsSumPerLevelAndCompanionsFollowTheirRow) {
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

}  // namespace
