#pragma once

#include <QString>
#include <cstddef>
#include <list>
#include <unordered_map>

class Statement;

// Prepared statements (owned) kept by their text, the least recently used one given up
// when the cache is full. Start-up alone prepares a few hundred one-off
// statements; a cache that kept the first ones it saw would leave a run's few
// hot statements to be parsed again on every row.
class StatementCache {
  public:
    explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A statement prepared for `sql`, now lent to the caller; null when none
    // is kept or every one kept is lent already.
    Statement* take(const QString& sql);
    // Takes back a reset statement, lent or newly prepared. A text may keep
    // several: a query run inside the loop of the same query needs its own.
    void put(const QString& sql, Statement* stmt);
    void clear();
    std::size_t size() const { return index_.size(); }

  private:
    struct Entry {
        QString sql;
        Statement* stmt;
        bool lent;
    };
    // A statement's text is hashed twice for every row a run writes: a sample
    // of it tells texts apart well enough, and equal keys are still compared whole.
    struct SampledHash {
        std::size_t operator()(const QString& sql) const noexcept;
    };
    void evictIdle();

    std::size_t capacity_;
    std::list<Entry> recent_;  // most recently used first
    std::unordered_multimap<QString, std::list<Entry>::iterator, SampledHash> index_;
};
