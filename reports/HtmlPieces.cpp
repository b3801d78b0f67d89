/*
 * Cuts HTML text into contiguous ranges by one forward scan that keeps a stack of the open
 * elements and cuts only while that stack is empty. The constructor finds the body's content and
 * stores the ranges as offsets into html_; content() returns views into that string, so they last
 * no longer than the object, and wrap() puts the surrounding text back. firstElement and
 * lastElement run the same scan over a view the caller owns, with a minimum length of 1 so that
 * every permitted cut is made.
 */
#include "reports/HtmlPieces.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

// A quoted value ends only at the same kind of quote that opened it, so the '>' in title="a>b" is
// passed over. A quote that is never closed gives -1.
qsizetype tagEnd(QStringView html, qsizetype from) {
    QChar quote;
    for (qsizetype i = from + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i;
        }
    }
    return -1;
}

namespace {

bool isVoid(const QString& name) {
    static const QSet<QString> names = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    return names.contains(name);
}

// The elements the layout starts a new block or frame for; a cut before one
// of them at the top level cannot join or split a paragraph.
bool isBlock(const QString& name) {
    static const QSet<QString> names = {"address", "blockquote", "center", "div",   "dl", "h1",
                                        "h2",      "h3",         "h4",     "h5",    "h6", "hr",
                                        "ol",      "p",          "pre",    "table", "ul"};
    return names.contains(name);
}

// Gives the lower-case name of an opening or closing tag, so "</H2 >" yields "h2". It is empty for
// something like a doctype, whose first character is neither a letter nor a digit.
QString tagName(QStringView html, qsizetype from, qsizetype end) {
    qsizetype i = from + 1;
    if (i < end && html[i] == QLatin1Char('/'))
        ++i;
    const qsizetype start = i;
    while (i < end && (html[i].isLetterOrNumber()))
        ++i;
    return html.mid(start, i - start).toString().toLower();
}

// Where the text between `begin` and `end` is cut into runs of at least
// minLength characters: the start and length of each.
std::vector<std::pair<qsizetype, qsizetype>> cuts(QStringView html, qsizetype begin, qsizetype end,
                                                  qsizetype minLength) {
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    std::vector<QString> open;
    qsizetype start = begin;
    // Nothing but whitespace since the last top-level block ended.
    bool betweenBlocks = true;
    qsizetype i = begin;
    while (i < end) {
        const QChar c = html[i];
        if (c != QLatin1Char('<')) {
            if (open.empty() && !c.isSpace())
                betweenBlocks = false;
            ++i;
            continue;
        }
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), i + 4);
            i = close < 0 ? end : close + 3;
            continue;
        }
        const qsizetype tagEnds = tagEnd(html, i);
        // A tag that does not end within the range stops the scan; the remaining text stays in the
        // last range.
        if (tagEnds < 0 || tagEnds >= end)
            break;
        const QString name = tagName(html, i, tagEnds);
        if (name.isEmpty()) {
            if (open.empty())
                betweenBlocks = false;
            i = tagEnds + 1;
            continue;
        }
        if (html[i + 1] == QLatin1Char('/')) {
            const auto match = std::find(open.rbegin(), open.rend(), name);
            if (match != open.rend()) {
                // Closing an element also closes whatever was left open inside it, such as list
                // items without an end tag. An end tag that matches no open element leaves the
                // stack alone.
                open.erase(std::next(match).base(), open.end());
                if (open.empty())
                    betweenBlocks = isBlock(name);
            }
            i = tagEnds + 1;
            continue;
        }
        const bool block = isBlock(name);
        // With a minLength of 15, "<p>one</p><p>two</p><p>three</p>" is not cut at 10 but is at
        // 20, giving ranges of 20 and 12 characters. The test comes before the pop below, so a
        // block that ends a paragraph implicitly is not itself a place to cut.
        if (open.empty() && block && betweenBlocks && i - start >= minLength) {
            ranges.push_back({start, i - start});
            start = i;
        }
        // A block ends the paragraph it is written in.
        if (block && !open.empty() && open.back() == QLatin1String("p"))
            open.pop_back();
        const bool empty = isVoid(name) || html[tagEnds - 1] == QLatin1Char('/');
        // A top-level block without content, such as hr, permits a cut right after it. Any other
        // tag forbids one, and for an element with content this holds until its end tag is seen.
        if (open.empty())
            betweenBlocks = empty && block;
        if (!empty)
            open.push_back(name);
        i = tagEnds + 1;
        if (!empty && (name == QLatin1String("style") || name == QLatin1String("script"))) {
            // Style and script text may hold '<' characters that are not tags, so the scan jumps
            // to the end tag, which the next round takes off the stack.
            const qsizetype close =
                html.indexOf(QString(QLatin1String("</") + name), i, Qt::CaseInsensitive);
            i = close < 0 ? end : close;
        }
    }
    // The remainder is added even when it is empty or shorter than minLength. The ranges therefore
    // cover the whole text, and there is at least one, which front() and back() below rely on.
    ranges.push_back({start, end - start});
    return ranges;
}

}  // namespace

HtmlPieces::HtmlPieces(const QString& html, qsizetype minLength) : html_(html) {
    static const QRegularExpression bodyOpen(QStringLiteral("<body(\\s[^>]*)?>"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch open = bodyOpen.match(html_);
    if (!open.hasMatch()) {
        contentEnd_ = html_.size();
        ranges_.push_back({0, html_.size()});
        return;
    }
    contentBegin_ = open.capturedEnd();
    // Without a closing body tag the search gives -1, which is below contentBegin_, and the
    // content then runs to the end of the text.
    contentEnd_ = html_.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
    if (contentEnd_ < contentBegin_)
        contentEnd_ = html_.size();
    ranges_ = cuts(html_, contentBegin_, contentEnd_, minLength);
}

QStringView HtmlPieces::content(size_t index) const {
    return QStringView(html_).mid(ranges_[index].first, ranges_[index].second);
}

QString HtmlPieces::wrap(QStringView content) const {
    QString text;
    text.reserve(contentBegin_ + content.size() + html_.size() - contentEnd_);
    text += QStringView(html_).left(contentBegin_);
    text += content;
    text += QStringView(html_).mid(contentEnd_);
    return text;
}

QStringView HtmlPieces::firstElement(QStringView content) {
    const auto ranges = cuts(content, 0, content.size(), 1);
    return content.mid(ranges.front().first, ranges.front().second);
}

QStringView HtmlPieces::lastElement(QStringView content) {
    const auto ranges = cuts(content, 0, content.size(), 1);
    return content.mid(ranges.back().first, ranges.back().second);
}
