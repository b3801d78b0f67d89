#include "data/StatementCache.h"

#include <sqlite3.h>

StatementCache::~StatementCache() {
    clear();
}

sqlite3_stmt* StatementCache::take(const QString& sql) {
    const auto it = index_.find(sql);
    if (it == index_.end())
        return nullptr;
    sqlite3_stmt* stmt = it->second->second;
    recent_.erase(it->second);
    index_.erase(it);
    return stmt;
}

void StatementCache::put(const QString& sql, sqlite3_stmt* stmt) {
    if (capacity_ == 0) {
        sqlite3_finalize(stmt);
        return;
    }
    const auto [slot, added] = index_.try_emplace(sql);
    if (!added) {
        sqlite3_finalize(stmt);
        return;
    }
    recent_.emplace_front(sql, stmt);
    slot->second = recent_.begin();
    if (index_.size() > capacity_) {
        sqlite3_finalize(recent_.back().second);
        index_.erase(recent_.back().first);
        recent_.pop_back();
    }
}

void StatementCache::clear() {
    for (const Entry& entry : recent_)
        sqlite3_finalize(entry.second);
    recent_.clear();
    index_.clear();
}
