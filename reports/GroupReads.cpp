/*
 * Scans a template's tags once, in order, keeping a stack of the sections open at each point, and
 * records where rows are read and which names are read inside them. When the scan meets something
 * it cannot follow, it sets everything_ and stops, so both queries then answer true and nothing
 * the template needs is left unfilled.
 */
#include "reports/GroupReads.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace {

struct Section {
    QString name;
    bool entered;  // {{#name}}, whose items become the context; not {{^name}}
};

int depth(const std::vector<Section>& open, const QString& name) {
    return int(std::count_if(open.begin(), open.end(),
                             [&](const Section& s) { return s.entered && s.name == name; }));
}

}  // namespace

GroupReads::GroupReads(const QString& templateText, int levels) {
    static const QRegularExpression tag(
        QStringLiteral("\\{\\{\\{?\\s*([#^/&!=>]?)\\s*([^}]*?)\\s*\\}\\}"));
    const QString groups = QStringLiteral("groups");
    const QString rows = QStringLiteral("rows");
    std::vector<Section> open;
    for (const QRegularExpressionMatch& m : tag.globalMatch(templateText)) {
        const QString kind = m.captured(1);
        // Only the part before the first dot counts, so a dotted name is recorded under the list
        // or object it starts from.
        const QString name = m.captured(2).section(QLatin1Char('.'), 0, 0);
        if (kind == QLatin1String("=") || kind == QLatin1String(">")) {
            everything_ = true;
            return;
        }
        if (kind == QLatin1String("!") || name.isEmpty())
            continue;
        if (kind == QLatin1String("/")) {
            const auto match = std::find_if(open.rbegin(), open.rend(),
                                            [&](const Section& s) { return s.name == name; });
            // The base of the next reverse iterator is the matched section itself, so it goes
            // together with whatever was opened after it. A closing tag that matches nothing is
            // ignored.
            if (match != open.rend())
                open.erase(std::next(match).base(), open.end());
            continue;
        }
        // Both depths are taken before this tag is pushed: in {{#groups}}{{#groups}}{{#rows}} the
        // rows tag sees a groupDepth of 2 and records depth 1.
        const int groupDepth = depth(open, groups);
        const bool insideRows = depth(open, rows) > 0;
        if (name == groups && (insideRows || groupDepth >= levels)) {
            everything_ = true;
            return;
        }
        if (name == rows && groupDepth > 0)
            rowsAt_.insert(groupDepth - 1);
        if (insideRows)
            inRows_.insert(name);
        if (kind == QLatin1String("#") || kind == QLatin1String("^"))
            open.push_back({name, kind == QLatin1String("#")});
    }
}
