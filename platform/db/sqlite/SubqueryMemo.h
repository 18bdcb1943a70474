#pragma once
// The answers of correlated EXISTS subqueries, kept for one run of a statement per distinct
// value of the columns they read from the row at hand, as Oracle keeps a subquery's answers
// instead of asking again. A report's "the group has a product" is asked for every invoice
// item; kept, it is worked out once per group.
//
// The dialect adapter writes the lookups around such a subquery (ORA$MEMO_GET, then the
// subquery and ORA$MEMO_PUT when nothing is kept) and gives each run of a statement a
// number of its own through the hidden bind ORA$RUN, so no answer outlives its run: a
// run's rows all come from one read of the database. Memory stays bounded: a few runs are
// kept, each subquery keeps a limited number of answers, and one whose values hardly ever
// repeat stops keeping them.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

struct sqlite3_value;

namespace db::sqlite {

// The hidden bind that numbers each run of a statement.
inline constexpr char kRunBind[] = "ORA$RUN";

class SubqueryMemo {
 public:
  // The number of a new run of a statement.
  std::int64_t newRun() { return ++runs_; }

  // The answer kept for subquery `id` of run `run` and `values` (1 or 0), or -1.
  int find(std::int64_t run, std::int64_t id, sqlite3_value** values, int count);
  void store(std::int64_t run, std::int64_t id, sqlite3_value** values, int count, bool answer);

  static constexpr int kRunsKept = 8;
  static constexpr std::size_t kAnswersKept = 65536;

 private:
  struct Answers {
    std::unordered_map<std::string, bool> byValues;
    int lookups = 0;
    int hits = 0;
    bool off = false;  // the values hardly ever repeat: looking up costs more than it saves
  };
  Answers& answersOf(std::int64_t run, std::int64_t id);

  std::int64_t runs_ = 0;
  std::map<std::pair<std::int64_t, std::int64_t>, Answers> answers_;  // by (run, subquery)
};

}  // namespace db::sqlite
