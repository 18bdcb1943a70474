// The kept answers of correlated EXISTS: by exact values, per run, within their bounds.
#include "platform/db/sqlite/SubqueryMemo.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace db::sqlite {
namespace {

// Values as SQLite hands them to a function: 1, 1.0, '1', null and 2.
class Values {
 public:
  Values() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1, 1.0, '1', NULL, 2", -1, &stmt, nullptr);
    sqlite3_step(stmt);
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
      values_.emplace_back(sqlite3_value_dup(sqlite3_column_value(stmt, i)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  sqlite3_value** at(int i) { return reinterpret_cast<sqlite3_value**>(&values_[std::size_t(i)]); }

 private:
  struct Free {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
  };
  std::vector<std::unique_ptr<sqlite3_value, Free>> values_;
};

TEST(SubqueryMemo, KeepsAnAnswerForTheExactValuesOfItsRunAndSubquery) {
  Values values;
  SubqueryMemo memo;
  const auto run = memo.newRun();
  EXPECT_EQ(memo.find(run, 0, values.at(0), 1), -1);
  memo.store(run, 0, values.at(0), 1, true);
  memo.store(run, 0, values.at(3), 1, false);
  EXPECT_EQ(memo.find(run, 0, values.at(0), 1), 1);
  EXPECT_EQ(memo.find(run, 0, values.at(3), 1), 0);
  EXPECT_EQ(memo.find(run, 0, values.at(1), 1), -1);            // 1.0 is not the integer 1
  EXPECT_EQ(memo.find(run, 0, values.at(2), 1), -1);            // nor is the text '1'
  EXPECT_EQ(memo.find(run, 0, values.at(0), 2), -1);            // (1, 1.0) is another key
  EXPECT_EQ(memo.find(run, 1, values.at(0), 1), -1);            // another subquery of the statement
  EXPECT_EQ(memo.find(memo.newRun(), 0, values.at(0), 1), -1);  // another run
}

TEST(SubqueryMemo, KeepsOnlyTheLatestRuns) {
  Values values;
  SubqueryMemo memo;
  const auto first = memo.newRun();
  memo.store(first, 0, values.at(0), 1, true);
  for (int i = 1; i < SubqueryMemo::kRunsKept; ++i) memo.store(memo.newRun(), 0, values.at(0), 1, true);
  EXPECT_EQ(memo.find(first, 0, values.at(0), 1), 1);
  memo.store(memo.newRun(), 0, values.at(0), 1, true);
  EXPECT_EQ(memo.find(first, 0, values.at(0), 1), -1);
}

TEST(SubqueryMemo, StopsKeepingWhenValuesHardlyRepeat) {
  Values values;
  SubqueryMemo memo;
  const auto run = memo.newRun();
  memo.store(run, 0, values.at(4), 1, true);
  // Every other lookup misses on a value never kept: no hit at all after the trial.
  for (int i = 0; i < 600; ++i) memo.find(run, 0, values.at(0), 1);
  EXPECT_EQ(memo.find(run, 0, values.at(4), 1), -1);
  memo.store(run, 0, values.at(0), 1, true);
  EXPECT_EQ(memo.find(run, 0, values.at(0), 1), -1);
}

}  // namespace
}  // namespace db::sqlite
