#pragma once
// What a connection keeps of the statements it has run: the dialect adapter's translation
// of each Oracle text and the SQLite statements prepared for it. A report runs the same
// texts again and again (each open of a query, each call of a search); with the cache
// they are translated and compiled once per connection.
#include "platform/db/sqlite/Dialect.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db::sqlite {

class StatementCache {
 public:
  explicit StatementCache(sqlite3* db) : db_(db) {}
  ~StatementCache();
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // The translation of `oracleSql`, from the cache or made by `translate` and kept. A
  // SET ROLE (it carries a password) and a failed translation are never kept.
  std::shared_ptr<const Script> translation(const QString& oracleSql,
                                            const std::function<Script()>& translate);

  // Forgets every translation, as when the catalog changes.
  void clear();

  // Off: nothing is kept, each statement is translated and prepared for its run alone.
  void setKeeping(bool keep);

  // A prepared statement for `sql`, taken from the cache when one is free; returned
  // (reset, bindings cleared) by Lease's destructor. Throws nothing: a failed prepare
  // leaves a null statement and SQLite's error code in `rc`.
  class Lease {
   public:
    Lease(StatementCache& cache, const QByteArray& sql, int& rc);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

   private:
    StatementCache& cache_;
    QByteArray sql_;
    sqlite3_stmt* stmt_ = nullptr;
    bool cached_ = false;
  };

 private:
  struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
  };
  // Keeps memory bounded when texts carry literals (search dialogs build them so).
  static constexpr int kLimit = 256;

  void finalizeAll();

  sqlite3* db_;
  bool keeping_ = true;
  QHash<QString, std::shared_ptr<const Script>> translations_;
  QHash<QByteArray, Prepared> prepared_;
};

}  // namespace db::sqlite
