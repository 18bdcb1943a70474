#pragma once
// The unit factors QUANTIDADE_CONVERTIDA has read, kept while the data stays the same
// (DataChangeWatch). It is called once per purchase item, and a catalogue buys the same
// material in the same unit over and over; each repeat is then answered without a seek.
// None is kept while the connection's speed rewrites are off.
#include "server/DataChangeWatch.h"
#include "server/ExactValue.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

class ConversionMemo {
 public:
  // `enabled` (the session's speed rewrites) is read on every call.
  ConversionMemo(sqlite3* db, const bool& enabled) : watch_(db), enabled_(enabled) {}

  // The factor kept for the material's exact value and the unit's exact bytes: null when
  // it must be read; an empty optional when no conversion applies.
  const std::optional<double>* find(const ExactValue& material, std::string_view unit) {
    if (!enabled_ || !fresh()) return nullptr;
    const auto found = factors_.find(Key{material, std::string(unit)});
    return found == factors_.end() ? nullptr : &found->second;
  }

  void store(const ExactValue& material, std::string_view unit, std::optional<double> factor) {
    if (!enabled_) return;
    fresh();
    if (factors_.size() >= kLimit) factors_.clear();
    factors_.insert_or_assign(Key{material, std::string(unit)}, factor);
  }

 private:
  struct Key {
    ExactValue material;
    std::string unit;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return key.material.hash() * 31 + std::hash<std::string>()(key.unit);
    }
  };
  // Keeps memory bounded on a catalogue larger than any report's working set.
  static constexpr std::size_t kLimit = 8192;

  // True when the kept factors still hold; forgets them otherwise.
  bool fresh() {
    if (watch_.unchanged()) return true;
    factors_.clear();
    return false;
  }

  DataChangeWatch watch_;
  const bool& enabled_;
  std::unordered_map<Key, std::optional<double>, KeyHash> factors_;
};

}  // namespace server
