#pragma once

#include <QString>
#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

struct sqlite3_stmt;

// Prepared statements kept by their text, the least recently used one given up
// when the cache is full. Start-up alone prepares a few hundred one-off
// statements; a cache that kept the first ones it saw would leave a run's few
// hot statements to be parsed again on every row.
class StatementCache {
  public:
    explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement prepared for `sql`, now owned by the caller; null when none is kept.
    sqlite3_stmt* take(const QString& sql);
    // Keeps a reset statement; a second one for the same text is finalized.
    void put(const QString& sql, sqlite3_stmt* stmt);
    void clear();
    std::size_t size() const { return index_.size(); }

  private:
    using Entry = std::pair<QString, sqlite3_stmt*>;
    std::size_t capacity_;
    std::list<Entry> recent_;  // most recently kept first
    std::unordered_map<QString, std::list<Entry>::iterator> index_;
};
