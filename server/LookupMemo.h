#pragma once
// The last answers of a server function's lookup, kept while the data they were read from
// stays the same. A report asks for the same balance several times on one row (the stock
// columns of the income statement ask three times for each day) and the same average cost
// for every warehouse of a material; each repeat is then answered without a seek.
//
// The answers are dropped as soon as the database may have changed (DataChangeWatch), and
// none is kept while the connection's speed rewrites are off.
#include "server/DataChangeWatch.h"
#include "server/ExactValue.h"

#include <array>
#include <cstddef>
#include <optional>

namespace server {

template <class Answer>
class LookupMemo {
 public:
  // The arguments of one lookup: two codes exactly as given, and a moment the function
  // computed itself.
  struct Key {
    ExactValue first, second;
    double moment = 0;
    bool operator==(const Key&) const = default;
  };

  // `enabled` (the session's speed rewrites) is read on every call.
  LookupMemo(sqlite3* db, const bool& enabled) : watch_(db), enabled_(enabled) {}

  // The answer kept for `key`, or null when it must be read.
  const std::optional<Answer>* find(const Key& key) {
    if (!enabled_ || !fresh()) return nullptr;
    for (const Entry& entry : entries_)
      if (entry.used && entry.key == key) return &entry.answer;
    return nullptr;
  }

  void store(const Key& key, const std::optional<Answer>& answer) {
    if (!enabled_) return;
    fresh();
    entries_[next_] = {key, answer, true};
    next_ = (next_ + 1) % entries_.size();
  }

 private:
  struct Entry {
    Key key;
    std::optional<Answer> answer;
    bool used = false;
  };

  // True when the kept answers still hold; forgets them otherwise.
  bool fresh() {
    if (watch_.unchanged()) return true;
    for (Entry& entry : entries_) entry.used = false;
    return false;
  }

  DataChangeWatch watch_;
  const bool& enabled_;
  std::array<Entry, 4> entries_{};
  std::size_t next_ = 0;
};

}  // namespace server
