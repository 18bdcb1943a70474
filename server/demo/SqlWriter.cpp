/*
 * Wraps the SQLite C API so the demo writer can open an existing database, run plain SQL, read
 * numeric query results and insert rows through prepared statements. SqliteFile owns the
 * connection, while Statement and Insert borrow its handle and finalize against it, so they have
 * to be destroyed before it. Errors become exceptions: fail() turns the connection's current error
 * into a std::runtime_error and names a full disk separately, and Statement::run reports a wrong
 * value count as std::logic_error. Insert builds its INSERT text once from the table and column
 * names and reuses one prepared statement for every row.
 */
#include "server/demo/SqlWriter.h"

#include <sqlite3.h>

#include <QStringList>
#include <stdexcept>

namespace server::demo {

namespace {

[[noreturn]] void fail(sqlite3* db, const QString& what) {
  // Extended result codes are switched on in the constructor, so the low byte is masked off to get
  // the primary code before comparing with SQLITE_FULL; any other error carries SQLite's own
  // message.
  const QString cause = (sqlite3_errcode(db) & 0xff) == SQLITE_FULL ? QStringLiteral("disco cheio")
                                                                    : QString::fromUtf8(sqlite3_errmsg(db));
  const QString message = QStringLiteral("%1: %2").arg(what, cause);
  throw std::runtime_error(message.toStdString());
}

}  // namespace

SqliteFile::SqliteFile(const QString& path) {
  const QByteArray file = path.toUtf8();
  // Opening with READWRITE alone, without SQLITE_OPEN_CREATE, makes a missing file fail instead of
  // creating an empty database. sqlite3_open_v2 can hand back a handle even on failure, so the
  // message is read from db_ and the handle is closed before throwing.
  if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    const QString message = QStringLiteral("Não foi possível abrir o banco de dados '%1': %2")
                                .arg(path, QString::fromUtf8(sqlite3_errmsg(db_)));
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error(message.toStdString());
  }
  sqlite3_extended_result_codes(db_, 1);
}

SqliteFile::~SqliteFile() { sqlite3_close(db_); }

void SqliteFile::exec(const QString& sql) {
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
    fail(db_, QStringLiteral("Falha ao executar \"%1\"").arg(sql));
}

// Each column is read with sqlite3_column_double, so integers come back as doubles and null as 0.
// The statement is finalized before rc is checked, so it is released even when fail() throws.
std::vector<std::vector<double>> SqliteFile::numbers(const QString& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
    fail(db_, QStringLiteral("Falha ao preparar \"%1\"").arg(sql));
  std::vector<std::vector<double>> rows;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<double>& row = rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) row.push_back(sqlite3_column_double(stmt, i));
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) fail(db_, QStringLiteral("Falha ao executar \"%1\"").arg(sql));
  return rows;
}

std::int64_t NextKey(SqliteFile& file, const char* table, const char* column) {
  // An aggregate without GROUP BY always yields exactly one row, so front().front() is safe even
  // on an empty table, where coalesce turns the null max into 0 and the first key becomes 1. Table
  // and column are pasted into the text rather than bound, so only known identifiers may be
  // passed.
  const auto rows = file.numbers(QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM \"%2\"")
                                     .arg(QLatin1String(column), QLatin1String(table)));
  return static_cast<std::int64_t>(rows.front().front());
}

// SQLite is in autocommit mode outside an explicit transaction, so a zero means a BEGIN is open.
bool SqliteFile::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

Statement::Statement(SqliteFile& file, const QString& sql) : db_(file.handle()), sql_(sql) {
  // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be reused many times, as Insert does
  // for every row.
  if (sqlite3_prepare_v3(db_, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
      SQLITE_OK)
    fail(db_, QStringLiteral("Falha ao preparar \"%1\"").arg(sql));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::run(std::initializer_list<SqlValue> values) {
  // Comparing the count with the statement's parameters catches a row built for a different column
  // list before anything is bound.
  if (static_cast<int>(values.size()) != sqlite3_bind_parameter_count(stmt_))
    throw std::logic_error(
        QStringLiteral("Quantidade de valores errada para \"%1\"").arg(sql_).toStdString());
  // SQLite numbers parameters from 1.
  int index = 1;
  for (const SqlValue& value : values) {
    int rc = SQLITE_OK;
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      rc = sqlite3_bind_int64(stmt_, index, *number);
    } else if (const auto* real = std::get_if<double>(&value)) {
      rc = sqlite3_bind_double(stmt_, index, *real);
    } else if (const auto* text = std::get_if<QString>(&value)) {
      const QByteArray utf8 = text->toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed at
      // the end of this branch.
      rc = sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    } else if (const auto* blob = std::get_if<Blob>(&value)) {
      rc = sqlite3_bind_blob(stmt_, index, blob->bytes.constData(), static_cast<int>(blob->bytes.size()),
                             SQLITE_TRANSIENT);
    } else {
      // std::monostate, the Null constant, binds SQL null.
      rc = sqlite3_bind_null(stmt_, index);
    }
    if (rc != SQLITE_OK)
      fail(db_, QStringLiteral("Falha ao associar o valor %1 de \"%2\"").arg(index).arg(sql_));
    ++index;
  }
  const int rc = sqlite3_step(stmt_);
  // An insert must reach SQLITE_DONE; anything else, including a returned row, is an error. The
  // message is taken before the reset so it holds the step's error.
  if (rc != SQLITE_DONE) {
    const QString message = QStringLiteral("Falha ao executar \"%1\": %2").arg(sql_, sqlite3_errmsg(db_));
    sqlite3_reset(stmt_);
    throw std::runtime_error(message.toStdString());
  }
  // Resetting and clearing the bindings leave the statement ready for the next run, with no value
  // carried over from this one.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Insert::Insert(SqliteFile& file, const QString& table, std::initializer_list<const char*> columns)
    : statement_(file, sqlFor(table, columns)) {}

// The table name is quoted so a name like "NORVA_MAT.FORNECEDOR" is one identifier with a dot in
// it; columns go in bare. For three columns the text reads INSERT INTO "t" (a, b, c) VALUES (?, ?,
// ?).
QString Insert::sqlFor(const QString& table, std::initializer_list<const char*> columns) {
  QStringList names;
  QStringList marks;
  for (const char* column : columns) {
    names << QString::fromLatin1(column);
    marks << QStringLiteral("?");
  }
  return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
      .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

}  // namespace server::demo
