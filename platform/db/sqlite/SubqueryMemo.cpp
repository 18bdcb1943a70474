#include "platform/db/sqlite/SubqueryMemo.h"

#include <sqlite3.h>

#include <limits>
#include <set>

namespace db::sqlite {
namespace {

// The values as bytes that tell them apart exactly: type, then the value. 1 and 1.0 are
// two keys; each is answered by its own run of the subquery, so nothing is lost but a hit.
std::string KeyOf(sqlite3_value** values, int count) {
  std::string key;
  for (int i = 0; i < count; ++i) {
    sqlite3_value* value = values[i];
    const int type = sqlite3_value_type(value);
    key.push_back(char(type));
    switch (type) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 n = sqlite3_value_int64(value);
        key.append(reinterpret_cast<const char*>(&n), sizeof n);
        break;
      }
      case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(value);
        key.append(reinterpret_cast<const char*>(&d), sizeof d);
        break;
      }
      case SQLITE_NULL:
        break;
      default: {
        const void* bytes = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(value))
                                                : sqlite3_value_blob(value);
        const int size = sqlite3_value_bytes(value);
        key.append(reinterpret_cast<const char*>(&size), sizeof size);
        if (bytes) key.append(static_cast<const char*>(bytes), std::size_t(size));
      }
    }
  }
  return key;
}

// After this many lookups a subquery whose values repeat less than one time in eight
// stops keeping answers.
constexpr int kTrialLookups = 512;

}  // namespace

SubqueryMemo::Answers& SubqueryMemo::answersOf(std::int64_t run, std::int64_t id) {
  const auto found = answers_.find({run, id});
  if (found != answers_.end()) return found->second;
  // Runs are numbered in order: the oldest are the first keys.
  std::set<std::int64_t> runs;
  for (const auto& [key, answers] : answers_) runs.insert(key.first);
  while (int(runs.size()) >= kRunsKept) {
    const std::int64_t oldest = *runs.begin();
    runs.erase(runs.begin());
    constexpr std::int64_t kFirst = std::numeric_limits<std::int64_t>::min();
    answers_.erase(answers_.lower_bound({oldest, kFirst}), answers_.lower_bound({oldest + 1, kFirst}));
  }
  return answers_[{run, id}];
}

int SubqueryMemo::find(std::int64_t run, std::int64_t id, sqlite3_value** values, int count) {
  Answers& answers = answersOf(run, id);
  if (answers.off) return -1;
  ++answers.lookups;
  const auto found = answers.byValues.find(KeyOf(values, count));
  if (found == answers.byValues.end()) {
    if (answers.lookups >= kTrialLookups && answers.hits * 8 < answers.lookups) {
      answers.off = true;
      answers.byValues.clear();
    }
    return -1;
  }
  ++answers.hits;
  return found->second ? 1 : 0;
}

void SubqueryMemo::store(std::int64_t run, std::int64_t id, sqlite3_value** values, int count, bool answer) {
  Answers& answers = answersOf(run, id);
  if (answers.off || answers.byValues.size() >= kAnswersKept) return;
  answers.byValues.emplace(KeyOf(values, count), answer);
}

}  // namespace db::sqlite
