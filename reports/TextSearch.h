#pragma once

#include <QString>
#include <functional>
#include <vector>

// One place a searched text was found: its page (from 0) and the words
// around it, as a result list shows them.
struct TextHit {
    int page;
    QString context;
};

// Every occurrence of `text` (any letter case) in the pages' text, page by
// page, up to `limit` hits.
std::vector<TextHit> findInPages(const std::function<QString(int page)>& pageText, int pages,
                                 const QString& text, std::size_t limit = 1000);
