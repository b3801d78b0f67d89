/*
 * Owns prepared statements between uses, found by their text. take lends an idle one and put
 * brings it back or adds a new one, which may push out idle ones. The list holds the order of use
 * and the index points into it, so both must change together.
 */
#include "data/StatementCache.h"

#include "data/Fnv1a.h"

#include "data/Statement.h"

std::size_t StatementCache::SampledHash::operator()(const QString& sql) const noexcept {
    // Over the length, up to 24 characters spread over the text and its last
    // 16, where statements made from one pattern differ most.
    constexpr qsizetype kSpread = 24;
    constexpr qsizetype kTail = 16;
    Fnv1a h;
    const qsizetype n = sql.size();
    const QChar* text = sql.constData();
    h.add(static_cast<quint64>(n));
    // For 100 characters the stride is 4, taking 0, 4, up to 96; the tail then adds 84 to 99.
    const qsizetype stride = n > kSpread ? n / kSpread : 1;
    for (qsizetype i = 0; i < n; i += stride)
        h.add(text[i].unicode());
    for (qsizetype i = n > kTail ? n - kTail : 0; i < n; ++i)
        h.add(text[i].unicode());
    return static_cast<std::size_t>(h.value());
}

StatementCache::~StatementCache() {
    clear();
}

Statement* StatementCache::take(const QString& sql) {
    const auto [first, last] = index_.equal_range(sql);
    for (auto it = first; it != last; ++it) {
        if (it->second->lent)
            continue;
        it->second->lent = true;
        // Splicing moves the node without invalidating the iterator the index holds.
        recent_.splice(recent_.begin(), recent_, it->second);
        return it->second->stmt;
    }
    return nullptr;
}

void StatementCache::put(const QString& sql, Statement* stmt) {
    const auto [first, last] = index_.equal_range(sql);
    for (auto it = first; it != last; ++it) {
        // Several entries may share one text, so the pointer decides.
        if (it->second->stmt == stmt) {
            it->second->lent = false;
            return;
        }
    }
    if (capacity_ == 0) {
        delete stmt;
        return;
    }
    recent_.push_front({sql, stmt, false});
    index_.emplace(sql, recent_.begin());
    // With all others lent, the new statement itself is deleted; callers must not use it after
    // put.
    evictIdle();
}

// Gives up the least recently used statements until the cache fits; one lent
// out stays, to be taken back.
void StatementCache::evictIdle() {
    auto it = recent_.end();
    while (index_.size() > capacity_ && it != recent_.begin()) {
        --it;
        if (it->lent)
            continue;
        delete it->stmt;
        const auto [first, last] = index_.equal_range(it->sql);
        for (auto entry = first; entry != last; ++entry) {
            if (entry->second == it) {
                index_.erase(entry);
                break;
            }
        }
        // erase returns the following node, so the next step back reaches the predecessor.
        it = recent_.erase(it);
    }
}

void StatementCache::clear() {
    // Lent statements are deleted too, so none may still be in use.
    for (const Entry& entry : recent_)
        delete entry.stmt;
    recent_.clear();
    index_.clear();
}
