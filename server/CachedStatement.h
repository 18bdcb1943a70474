#pragma once
// A statement that a server function runs on every call: prepared on first use, kept for
// the life of the connection, and reset after each run so it never holds a read lock
// between calls.
#include <sqlite3.h>
#include <QString>

#include <optional>

namespace server {

class CachedStatement {
 public:
  CachedStatement(sqlite3* db, const char* sql) : db_(db), sql_(sql) {}
  ~CachedStatement() { sqlite3_finalize(stmt_); }
  CachedStatement(const CachedStatement&) = delete;
  CachedStatement& operator=(const CachedStatement&) = delete;

  const char* sql() const { return sql_; }

 private:
  friend class StatementRun;
  sqlite3_stmt* prepared();  // throws ServerError

  sqlite3* db_;
  const char* sql_;
  sqlite3_stmt* stmt_ = nullptr;
};

// One run of a cached statement: bind, step, read; the destructor resets it and clears
// its bindings. Runs nest safely as long as each uses a different statement.
class StatementRun {
 public:
  explicit StatementRun(CachedStatement& statement);
  ~StatementRun();
  StatementRun(const StatementRun&) = delete;
  StatementRun& operator=(const StatementRun&) = delete;

  // Numbers keep their storage class (integer or real), so comparisons stay exact.
  void bindValue(int index, sqlite3_value* value);
  void bindDouble(int index, double value);
  void bindInt64(int index, sqlite3_int64 value);
  void bindText(int index, const QString& value);
  // Bound without a copy: the text must outlive the run (an argument of the calling function).
  void bindText(int index, const char* utf8, int bytes);

  // True when a row is available; throws ServerError on failure.
  bool step();
  // Runs to completion; returns the rows changed.
  int execute();

  bool isNull(int column) const;
  double columnDouble(int column) const;
  sqlite3_int64 columnInt64(int column) const;
  QString columnText(int column) const;

 private:
  void check(int rc) const;

  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

}  // namespace server
