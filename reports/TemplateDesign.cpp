/*
 * Works out what the designer offers for a prepared report: which template it opens, which
 * pipelines and fields it lists, what tag each one writes and how many rows the preview gets.
 * designPipelines() gives each pipeline a role, and designerTag() picks the form of the tag from
 * that role. The functions keep no state and leave the prepared report unchanged.
 */
#include "reports/TemplateDesign.h"

#include "data/ModuleCodes.h"

#include <algorithm>

bool formatPasswordMatches(const QString& typed, const QString& password) {
    // With an empty password set nothing matches, so a blank answer does not open the designer.
    return !password.isEmpty() && typed == password;
}

QString designTemplateName(const ReportDefinition& report, LetterToFormat letter) {
    // The letter counts for the reminder report alone; for other reports it is ignored.
    if (report.code != module::kPrintReminderLettersCirculars)
        return report.templateFile;
    return letter == LetterToFormat::Circular ? QStringLiteral("repCirc.rtm")
                                              : QStringLiteral("repRmd.rtm");
}

namespace {

QStringList fieldNames(const ReportRows& rows) {
    QStringList names;
    for (const ReportField& f : rows.fields)
        names << f.name;
    return names;
}

}  // namespace

std::vector<DesignPipeline> designPipelines(const PreparedReport& report) {
    std::vector<DesignPipeline> list;
    const QString& own = report.definition->pipeline;
    list.push_back({own, PipelineRole::Rows, fieldNames(report.rows())});
    for (const auto& [name, companion] : report.companions)
        list.push_back({name, PipelineRole::Companion, fieldNames(companion.rows)});
    for (const auto& [name, rows] : report.pipelines) {
        // The report's own pipeline already heads the list as Rows and must not appear a second
        // time.
        if (name != own)
            list.push_back({name, PipelineRole::Single, fieldNames(rows)});
    }
    return list;
}

// For a field "x" of pipeline "p", Rows gives {{x}}, Companion gives {{#p}}{{x}}{{/p}} and Single
// gives {{p.x}}.
QString designerTag(const DesignPipeline& pipeline, const QString& field) {
    const QString& p = pipeline.name;
    if (field.isEmpty())
        return QStringLiteral("{{#%1}}\n{{/%1}}").arg(p);
    switch (pipeline.role) {
        case PipelineRole::Rows:
            return QStringLiteral("{{%1}}").arg(field);
        case PipelineRole::Companion:
            return QStringLiteral("{{#%1}}{{%2}}{{/%1}}").arg(p, field);
        case PipelineRole::Single:
            break;
    }
    return QStringLiteral("{{%1.%2}}").arg(p, field);
}

PreparedReport previewSample(const PreparedReport& report, std::size_t rows) {
    PreparedReport sample;
    sample.definition = report.definition;
    // Companions are copied whole, since a row that stays in the sample may need any of their
    // rows.
    sample.companions = report.companions;
    for (const auto& [name, all] : report.pipelines) {
        if (name != report.definition->pipeline) {
            sample.pipelines.emplace(name, all);
            continue;
        }
        ReportRows first;
        first.fields = all.fields;
        // With 200 rows asked of a report that has 35, the smaller number is taken, so the copy
        // does not run past the end.
        first.rows.assign(all.rows.begin(),
                          all.rows.begin() + qsizetype(std::min(rows, all.rows.size())));
        sample.pipelines.emplace(name, std::move(first));
    }
    return sample;
}
