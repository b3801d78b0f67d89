#pragma once

#include "reports/ReportPreparation.h"

#include <QString>
#include <vector>

// Format access: the designer opens only for an operator who gave the format
// password once in the run. Letter case counts.
bool formatPasswordMatches(const QString& typed, const QString& password);

// The template the designer opens: the reminder report designs either of its
// two letters, every other report its own template.
enum class LetterToFormat { Reminder, Circular };
QString designTemplateName(const ReportDefinition& report, LetterToFormat letter);

// What the designer lists: every pipeline a template of the report can read,
// with its fields, and the tag that inserting each one writes.
enum class PipelineRole { Rows, Companion, Single };
struct DesignPipeline {
    QString name;
    PipelineRole role;
    QStringList fields;
};
std::vector<DesignPipeline> designPipelines(const PreparedReport& report);
// The tag for a field, or for the pipeline's section when `field` is empty.
QString designerTag(const DesignPipeline& pipeline, const QString& field);

// The first rows of a prepared report, enough for the designer's preview to
// show every band without laying out a whole office.
PreparedReport previewSample(const PreparedReport& report, std::size_t rows);
