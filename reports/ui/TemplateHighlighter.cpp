/*
 * Colours a template block by block, HTML tags first and Mustache tags second, so that a Mustache
 * tag inside an HTML attribute takes its own colour over the grey.
 */
#include "reports/ui/TemplateHighlighter.h"

#include <QRegularExpression>

TemplateHighlighter::TemplateHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    html_.setForeground(QColor(0x6a, 0x73, 0x7d));
    value_.setForeground(QColor(0x1f, 0x5f, 0xbf));
    section_.setForeground(QColor(0x8a, 0x2b, 0x8f));
    section_.setFontWeight(QFont::Bold);
}

void TemplateHighlighter::highlightBlock(const QString& text) {
    static const QRegularExpression htmlTag(QStringLiteral("<[^<>]+>"));
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\{?\\s*([#^/!&]?)[^}]*\\}?\\}\\}"));
    for (const QRegularExpressionMatch& m : htmlTag.globalMatch(text))
        setFormat(int(m.capturedStart()), int(m.capturedLength()), html_);
    for (const QRegularExpressionMatch& m : tag.globalMatch(text)) {
        // The captured sign is empty for a plain value; an ampersand also marks a value, one
        // inserted unescaped, so it keeps the value colour.
        const bool section = !m.captured(1).isEmpty() && m.captured(1) != QLatin1String("&");
        setFormat(int(m.capturedStart()), int(m.capturedLength()), section ? section_ : value_);
    }
}
