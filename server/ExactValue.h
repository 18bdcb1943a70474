#pragma once
// An argument of a server function exactly as SQLite holds it, for the lookups that keep
// answers by their arguments: the storage class and the integer, real or bytes. Codes
// above 2^53 have no double of their own (2^53 and 2^53 + 1 read as the same double)
// while the SQL beneath compares them as the integers they are; kept by the exact value,
// each answers for itself. 1 and 1.0 are two keys, each answered by its own lookup.
#include <sqlite3.h>

#include <cstddef>
#include <functional>
#include <string>

namespace server {

struct ExactValue {
  int type = SQLITE_NULL;
  sqlite3_int64 integer = 0;
  double real = 0;
  std::string bytes;  // text or blob

  static ExactValue of(sqlite3_value* value) {
    ExactValue exact;
    exact.type = sqlite3_value_type(value);
    switch (exact.type) {
      case SQLITE_INTEGER:
        exact.integer = sqlite3_value_int64(value);
        break;
      case SQLITE_FLOAT:
        exact.real = sqlite3_value_double(value);
        if (exact.real == 0) exact.real = 0;  // -0.0 and 0.0: one key, one hash
        break;
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        const void* data = exact.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(value))
                                                     : sqlite3_value_blob(value);
        if (data) exact.bytes.assign(static_cast<const char*>(data), std::size_t(sqlite3_value_bytes(value)));
        break;
      }
      default:
        break;
    }
    return exact;
  }

  bool operator==(const ExactValue&) const = default;

  std::size_t hash() const {
    std::size_t h = std::hash<int>()(type);
    h = h * 31 + std::hash<sqlite3_int64>()(integer);
    h = h * 31 + std::hash<double>()(real);
    return h * 31 + std::hash<std::string>()(bytes);
  }
};

}  // namespace server
