/*
 * Caches, per connection, the translation of each Oracle text (keyed by that text) and the
 * prepared SQLite statements (keyed by the translated SQL bytes). Each map is capped at kLimit
 * entries by emptying it at once when it is full. A Lease either checks out an idle cached
 * statement, marking it busy, or prepares its own. Its destructor resets a cached statement and
 * marks it free again, and finalizes one that was never kept. finalizeAll leaves busy entries in
 * place for their leases.
 */
#include "platform/db/sqlite/StatementCache.h"

#include <sqlite3.h>

namespace db::sqlite {

StatementCache::~StatementCache() { finalizeAll(); }

std::shared_ptr<const Script> StatementCache::translation(const QString& oracleSql,
                                                          const std::function<Script()>& translate) {
  if (const auto found = translations_.constFind(oracleSql); found != translations_.constEnd())
    return found.value();
  auto script = std::make_shared<const Script>(translate());
  // If translate() throws, the exception leaves before the insert, so a failed translation is
  // never cached.
  if (script->setRole || !keeping_) return script;
  // At 256 entries every translation is dropped rather than one being evicted; later texts fill
  // the map again.
  if (translations_.size() >= kLimit) translations_.clear();
  translations_.insert(oracleSql, script);
  return script;
}

void StatementCache::clear() {
  translations_.clear();
  finalizeAll();
}

void StatementCache::setKeeping(bool keep) {
  keeping_ = keep;
  clear();
}

void StatementCache::finalizeAll() {
  // A statement in use stays with its lease, which finalizes it.
  for (auto it = prepared_.begin(); it != prepared_.end();) {
    if (it->busy) {
      ++it;
      continue;
    }
    sqlite3_finalize(it->stmt);
    it = prepared_.erase(it);
  }
}

StatementCache::Lease::Lease(StatementCache& cache, const QByteArray& sql, int& rc)
    : cache_(cache), sql_(sql) {
  auto found = cache_.prepared_.find(sql_);
  if (found != cache_.prepared_.end() && !found->busy) {
    found->busy = true;
    stmt_ = found->stmt;
    cached_ = true;
    rc = SQLITE_OK;
    return;
  }
  // Only a text with no entry is kept. If the entry exists but is busy (the same text running
  // while another run is open), a private statement is prepared, and its lease finalizes it.
  const bool keep = cache_.keeping_ && found == cache_.prepared_.end();
  rc = sqlite3_prepare_v3(cache_.db_, sql_.constData(), int(sql_.size()),
                          keep ? SQLITE_PREPARE_PERSISTENT : 0, &stmt_, nullptr);
  if (rc != SQLITE_OK || !stmt_ || !keep) return;
  // finalizeAll frees only idle statements, so busy entries remain and the map can stay at or
  // above the limit.
  if (cache_.prepared_.size() >= kLimit) cache_.finalizeAll();
  cache_.prepared_.insert(sql_, Prepared{stmt_, true});
  cached_ = true;
}

StatementCache::Lease::~Lease() {
  if (!cached_) {
    sqlite3_finalize(stmt_);
    return;
  }
  // Reset and cleared bindings mean the next lease never sees an earlier run's cursor or
  // parameters.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  auto found = cache_.prepared_.find(sql_);
  if (found != cache_.prepared_.end() && found->stmt == stmt_) {
    found->busy = false;
  } else {
    sqlite3_finalize(stmt_);  // the cache was cleared while the statement ran
  }
}

}  // namespace db::sqlite
