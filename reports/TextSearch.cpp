/*
 * Searches page texts in page order and gives each hit some words of context, stopping once the
 * limit is reached.
 */
#include "reports/TextSearch.h"

namespace {

constexpr int kContextChars = 30;

}  // namespace

std::vector<TextHit> findInPages(const std::function<QString(int page)>& pageText, int pages,
                                 const QString& text, std::size_t limit) {
    std::vector<TextHit> hits;
    // An empty text would match everywhere and the search below would not advance.
    if (text.isEmpty())
        return hits;
    for (int page = 0; page < pages && hits.size() < limit; ++page) {
        const QString all = pageText(page);
        // Each search resumes after the last hit, so hits do not overlap: "aa" in "aaaa" counts
        // twice.
        for (qsizetype at = all.indexOf(text, 0, Qt::CaseInsensitive);
             at >= 0 && hits.size() < limit;
             at = all.indexOf(text, at + text.size(), Qt::CaseInsensitive)) {
            qsizetype from = std::max<qsizetype>(0, at - kContextChars);
            // The context starts with a whole word.
            if (from > 0) {
                // The space must lie before the hit; without one the context starts mid-word.
                const qsizetype space = all.indexOf(QLatin1Char(' '), from);
                if (space >= 0 && space < at)
                    from = space + 1;
            }
            hits.push_back(
                {page, all.mid(from, at - from + text.size() + kContextChars).simplified()});
        }
    }
    return hits;
}
