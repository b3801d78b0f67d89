/*
 * Checks the rules behind editing a report layout: the format password, the choice of template
 * file, the tags built for each pipeline, and saving and loading a template. A last test covers
 * text search over pages of text. The tests share no fixture and open no database; inputs are
 * built by hand, and the save test writes to a temporary directory that is removed when the test
 * ends.
 */
#include "data/ModuleCodes.h"
#include "data/Refusal.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportTemplates.h"
#include "reports/TemplateDesign.h"
#include "reports/TextSearch.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(TemplateDesign, FormatPasswordIsComparedExactly) {
    struct Case {
        const char* typed;
        const char* password;
        bool granted;
    };
    // The typed text is not trimmed, so a trailing space fails. An empty password grants nobody,
    // not even an empty entry.
    const std::vector<Case> cases = {
        {"plover", "plover", true},
        {"Plover", "plover", false},
        {"plover ", "plover", false},
        {"", "plover", false},
        {"", "", false},
        {"kestrel", "kestrel", true},
        {"plover", "kestrel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.password);
        EXPECT_EQ(
            formatPasswordMatches(QString::fromLatin1(c.typed), QString::fromLatin1(c.password)),
            c.granted);
    }
}

TEST(TemplateDesign, TheReminderReportDesignsTheChosenLetterAndOthersTheirOwn) {
    const ReportDefinition& reminders = *findReport(module::kPrintReminderLettersCirculars);
    const ReportDefinition& ledger = *findReport(module::kPrintClientsLedger);
    EXPECT_EQ(designTemplateName(reminders, LetterToFormat::Reminder), "repRmd.rtm");
    EXPECT_EQ(designTemplateName(reminders, LetterToFormat::Circular), "repCirc.rtm");
    // Outside the reminder report the letter choice has no effect here: the definition's own file
    // comes back.
    EXPECT_EQ(designTemplateName(ledger, LetterToFormat::Circular), ledger.templateFile);
}

TEST(TemplateDesign, EachPipelineInsertsTheTagItIsReadBy) {
    PreparedReport report;
    report.definition = findReport(module::kPrintOutstandingAccounts);
    ReportRows own;
    own.fields = {{"drcode", FieldType::Text}};
    report.pipelines.emplace(report.definition->pipeline, own);
    ReportRows single;
    single.fields = {{"coname", FieldType::Text}};
    report.pipelines.emplace(QStringLiteral("pDbprefer"), single);
    report.companions.emplace(QStringLiteral("pDbsumos"),
                              CompanionRows{{QStringLiteral("drcode")}, single});
    // Order counts: the report's own pipeline first, then the companion pDbsumos, then pDbprefer,
    // although pDbprefer was put in before the companion.
    const std::vector<DesignPipeline> pipelines = designPipelines(report);
    ASSERT_EQ(pipelines.size(), 3U);
    EXPECT_EQ(pipelines[0].name, report.definition->pipeline);
    EXPECT_EQ(pipelines[0].fields, QStringList{"drcode"});
    EXPECT_EQ(designerTag(pipelines[0], "drcode"), "{{drcode}}");
    // An empty field name asks for the section itself. A field of the report's own pipeline is
    // inserted bare, while a companion field brings its section along and a pDbprefer field uses a
    // dotted name.
    EXPECT_EQ(designerTag(pipelines[0], {}), "{{#pDbos}}\n{{/pDbos}}");
    EXPECT_EQ(designerTag(pipelines[1], "coname"), "{{#pDbsumos}}{{coname}}{{/pDbsumos}}");
    EXPECT_EQ(designerTag(pipelines[2], "coname"), "{{pDbprefer.coname}}");
}

TEST(TemplateDesign, ABrokenTemplateIsNeverSavedAndAGoodOneReplacesTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    report_templates::save(dir.path(), "repOs.rtm", "<p>{{#body}}first{{/body}}</p>");
    try {
        // The body section is opened and not closed, so save must throw; the FAIL line is reached
        // if it does not.
        report_templates::save(dir.path(), "repOs.rtm", "<p>\n{{#body}}\nbroken\n");
        FAIL() << "a template with an open section was saved";
    } catch (const Refusal& refused) {
        EXPECT_TRUE(refused.message().startsWith("The template is not saved: line "))
            << refused.message().toStdString();
    }
    // The first text must survive the refused save.
    EXPECT_EQ(report_templates::load(dir.path(), "repOs.rtm"), "<p>{{#body}}first{{/body}}</p>");
    report_templates::save(dir.path(), "repOs.rtm", "<p>second</p>");
    EXPECT_EQ(report_templates::load(dir.path(), "repOs.rtm"), "<p>second</p>");
}

TEST(TextSearch, FindsEveryOccurrenceInAnyCaseWithItsPage) {
    const QStringList pages = {"Rent for Harbour Lane", "nothing here", "harbour HARBOUR"};
    const auto text = [&](int page) { return pages.at(page); };
    const std::vector<TextHit> hits = findInPages(text, int(pages.size()), "harbour");
    ASSERT_EQ(hits.size(), 3U);
    EXPECT_EQ(hits[0].page, 0);
    EXPECT_EQ(hits[0].context, "Rent for Harbour Lane");
    EXPECT_EQ(hits[1].page, 2);
    EXPECT_EQ(hits[2].page, 2);
    EXPECT_EQ(findInPages(text, int(pages.size()), "harbour", 2).size(), 2U);
    // An empty search text finds nothing rather than matching at each position.
    EXPECT_TRUE(findInPages(text, int(pages.size()), "").empty());
    EXPECT_TRUE(findInPages(text, int(pages.size()), "kestrel").empty());
}

}  // namespace
