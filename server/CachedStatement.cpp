/*
 * Prepares a server function's SQL once and runs it many times through StatementRun. A run's
 * constructor gets the prepared statement, and every bind or step code that is not OK becomes a
 * ServerError. The destructor resets the statement and clears its bindings, so the next run starts
 * clean. RecursiveSqlError turns the connection's failure into an Oracle-style text.
 */
#include "server/CachedStatement.h"

#include "platform/db/sqlite/OracleErrors.h"
#include "server/ServerError.h"

namespace server {
namespace {

// A failure inside a server function's own SQL. Texts that already carry an Oracle code
// (raised by a trigger, for instance) pass unchanged; a failure of the file itself (damaged,
// read-only, ...) is told as the connection tells it.
QString RecursiveSqlError(sqlite3* db) {
  const QString detail = QString::fromUtf8(sqlite3_errmsg(db));
  if (detail.startsWith(QLatin1String("ORA-"))) return detail;
  const QString fileError = db::sqlite::FileErrorText(db, sqlite3_extended_errcode(db));
  if (!fileError.isEmpty()) return fileError;
  // Any other failure gets the recursive-SQL prefix, with the connection's message after it.
  return QStringLiteral("ORA-00604: error occurred at recursive SQL level 1: ") + detail;
}

}  // namespace

sqlite3_stmt* CachedStatement::prepared() {
  // Prepared only while stmt_ is null, so a failed prepare is tried again on the next call.
  if (!stmt_ && sqlite3_prepare_v3(db_, sql_, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
    stmt_ = nullptr;
    throw ServerError(RecursiveSqlError(db_));
  }
  return stmt_;
}

// If prepared() throws, the run never exists, so the destructor never resets a null statement.
StatementRun::StatementRun(CachedStatement& statement) : db_(statement.db_), stmt_(statement.prepared()) {}

StatementRun::~StatementRun() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

void StatementRun::check(int rc) const {
  if (rc != SQLITE_OK) throw ServerError(RecursiveSqlError(db_));
}

void StatementRun::bindValue(int index, sqlite3_value* value) {
  check(sqlite3_bind_value(stmt_, index, value));
}

void StatementRun::bindDouble(int index, double value) { check(sqlite3_bind_double(stmt_, index, value)); }

void StatementRun::bindInt64(int index, sqlite3_int64 value) {
  check(sqlite3_bind_int64(stmt_, index, value));
}

void StatementRun::bindText(int index, const QString& value) {
  const QByteArray utf8 = value.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 dies when this method returns.
  check(sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

void StatementRun::bindText(int index, const char* utf8, int bytes) {
  check(sqlite3_bind_text(stmt_, index, utf8, bytes, SQLITE_STATIC));
}

bool StatementRun::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Any code other than a row or the end, such as busy or a constraint failure, becomes a
  // ServerError.
  throw ServerError(RecursiveSqlError(db_));
}

int StatementRun::execute() {
  while (step()) {
  }
  // Read from the connection after the statement has run to its end.
  return sqlite3_changes(db_);
}

bool StatementRun::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

double StatementRun::columnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

sqlite3_int64 StatementRun::columnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }

QString StatementRun::columnText(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The byte count is taken after the text call, so it measures the UTF-8 text just returned; a
  // SQL NULL gives a null QString.
  return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)) : QString();
}

}  // namespace server
