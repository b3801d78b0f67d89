/*
 * Finds, reads, writes and checks report templates, handled as UTF-8 text. load(), save() and
 * installMissing() turn a name into a file through path(), so they agree on where a template
 * lives. Failures the user must learn of leave as Refusal, while shipped() answers with an empty
 * text and installMissing() passes over a name it cannot write. save() asks syntaxProblem() before
 * it touches the disk.
 */
#include "reports/ReportTemplates.h"

#include "data/Refusal.h"
#include "reports/ReportDefinitions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <kainjow/mustache.hpp>

namespace report_templates {

QString path(const QString& dataDirectory, const QString& name) {
    // A name that carries a separator is used as it stands and the data directory is ignored.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return name;
    return QDir(dataDirectory).filePath(name);
}

QString missingMessage(const QString& fullPath) {
    return QStringLiteral("Report file %1 not found")
        .arg(QDir::toNativeSeparators(fullPath).toUpper());
}

QString load(const QString& dataDirectory, const QString& name) {
    const QString full = path(dataDirectory, name);
    QFile file(full);
    // isFile() turns away a directory of that name. A file that exists but cannot be opened gives
    // the same "not found" message.
    if (!QFileInfo(full).isFile() || !file.open(QIODevice::ReadOnly))
        throw Refusal(missingMessage(full));
    return QString::fromUtf8(file.readAll());
}

QString shipped(const QString& name) {
    QFile file(QStringLiteral(":/reports/templates/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList installMissing(const QString& dataDirectory) {
    QStringList written;
    for (const QString& name : shippedTemplateNames()) {
        const QString text = shipped(name);
        if (text.isEmpty())
            continue;
        // NewOnly: a file made by a user, or by another workstation a moment
        // ago, is never replaced.
        QFile file(path(dataDirectory, name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        // A half-written file is removed: NewOnly would take it for a user's template on the next
        // run and leave it there.
        if (file.write(text.toUtf8()) < 0 || !file.flush()) {
            file.remove();
            continue;
        }
        written << name;
    }
    return written;
}

void save(const QString& dataDirectory, const QString& name, const QString& text) {
    if (const QString problem = syntaxProblem(text); !problem.isEmpty())
        throw Refusal(QStringLiteral("The template is not saved: %1").arg(problem));
    const QString full = path(dataDirectory, name);
    QSaveFile file(full);
    // QSaveFile writes to a temporary file and commit() puts it in place, so a failure at any of
    // the three steps leaves the old template whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        throw Refusal(QStringLiteral("The template %1 cannot be saved: %2")
                          .arg(QDir::toNativeSeparators(full), file.errorString()));
    }
}

QString syntaxProblem(const QString& text) {
    const std::string source = text.toStdString();
    kainjow::mustache::mustache parsed(source);
    if (parsed.is_valid())
        return {};
    QString reason = QString::fromStdString(parsed.error_message());
    // The parser names a character offset; an editor names lines.
    static const QRegularExpression at(QStringLiteral(" at (\\d+)$"));
    const QRegularExpressionMatch m = at.match(reason);
    if (!m.hasMatch())
        return reason;
    // The parser read the UTF-8 bytes, so the offset is applied to `source` and not to `text`,
    // where letters outside ASCII would shift it. The limit keeps the count inside the text.
    const qsizetype offset =
        std::min<qsizetype>(m.captured(1).toLongLong(), qsizetype(source.size()));
    const int line = int(std::count(source.begin(), source.begin() + offset, '\n')) + 1;
    reason.truncate(m.capturedStart());
    return QStringLiteral("line %1: %2").arg(line).arg(reason);
}

}  // namespace report_templates
