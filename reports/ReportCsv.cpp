/*
 * Turns report rows into comma-separated text and saves it. Each value is first made plain text by
 * its field's type, then quoted where needed and joined into a line; the whole text is built in
 * memory before the file is written.
 */
#include "reports/ReportCsv.h"

#include "data/DateUtil.h"
#include "data/Money.h"
#include "data/Refusal.h"

#include <QSaveFile>

namespace {

QString plainValue(const QVariant& v, FieldType type) {
    // An empty value still gives an empty cell, so later columns stay under their headings.
    if (!v.isValid())
        return {};
    switch (type) {
        case FieldType::Money:
            return v.value<Money>().toEdit();
        case FieldType::Date:
            return displayDate(v.toDate());
        case FieldType::Boolean:
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case FieldType::Integer:
        case FieldType::Real:
        case FieldType::Text:
            break;
    }
    return v.toString();
}

QString quoted(const QString& field) {
    const bool needs = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                       field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) ||
                       field.startsWith(QLatin1Char(' ')) || field.endsWith(QLatin1Char(' '));
    if (!needs)
        return field;
    // Inner quotes are doubled before the outer pair is added, so 12" pipe is written as "12""
    // pipe".
    QString escaped = field;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

void appendLine(QByteArray& out, const QStringList& fields) {
    QStringList cells;
    for (const QString& f : fields)
        cells << quoted(f);
    out += cells.join(QLatin1Char(',')).toUtf8();
    out += "\r\n";
}

}  // namespace

QByteArray reportCsv(const ReportRows& rows) {
    QByteArray out;
    QStringList header;
    for (const ReportField& f : rows.fields)
        header << f.name;
    appendLine(out, header);
    for (const std::vector<QVariant>& row : rows.rows) {
        QStringList fields;
        // The loop runs over the fields, so a row needs at least as many values as there are
        // fields.
        for (size_t c = 0; c < rows.fields.size(); ++c)
            fields << plainValue(row[c], rows.fields[c].type);
        appendLine(out, fields);
    }
    return out;
}

void writeReportCsv(const ReportRows& rows, const QString& fileName) {
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit. The conditions
    // stop at the first failure, so after a failed open or write nothing is committed and an
    // existing file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(reportCsv(rows)) < 0 || !file.commit())
        throw Refusal(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
}
