#pragma once

#include <QtGlobal>

// FNV-1a, for hashes the program takes on every row or statement: short texts
// cost Qt's string hash more in setting up than in hashing.
class Fnv1a {
  public:
    void add(quint64 value) {
        hash_ ^= value;
        hash_ *= 0x100000001b3ULL;
    }
    quint64 value() const { return hash_; }

  private:
    quint64 hash_ = 0xcbf29ce484222325ULL;
};
