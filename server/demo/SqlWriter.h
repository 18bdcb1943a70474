#pragma once
// Thin RAII layer over the SQLite C API for bulk inserts: the demo data is written with
// prepared statements inside one transaction, bypassing the Oracle dialect adapter.
#include "server/demo/Units.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server::demo {

struct Blob {
  QByteArray bytes;
};

// One bound value; std::monostate is SQL null.
using SqlValue = std::variant<std::monostate, std::int64_t, double, QString, Blob>;

inline constexpr std::monostate Null{};

// A nullable number: null when the optional is empty.
template <typename T>
SqlValue OrNull(const std::optional<T>& value) {
  if (!value) return Null;
  return SqlValue(*value);
}

// An amount field left blank when there is nothing to charge, as the forms store it.
inline SqlValue AmountOrNull(Cents cents) {
  if (cents == 0) return Null;
  return SqlValue(Money(cents));
}

class SqliteFile {
 public:
  // Opens an existing database file for writing; never creates one.
  explicit SqliteFile(const QString& path);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  void exec(const QString& sql);
  // Every row of a query whose columns are all numbers; null reads as 0.
  std::vector<std::vector<double>> numbers(const QString& sql);
  bool inTransaction() const;
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// One more than the largest key in the column (1 for an empty table): where rows added to a
// table already filled go on numbering.
std::int64_t NextKey(SqliteFile& file, const char* table, const char* column);

class Statement {
 public:
  Statement(SqliteFile& file, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds the values in order, runs the statement to completion and resets it.
  void run(std::initializer_list<SqlValue> values);

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  QString sql_;
};

// INSERT INTO "table" (columns) VALUES (?, ...), prepared once.
class Insert {
 public:
  Insert(SqliteFile& file, const QString& table, std::initializer_list<const char*> columns);
  void row(std::initializer_list<SqlValue> values) { statement_.run(values); }

 private:
  static QString sqlFor(const QString& table, std::initializer_list<const char*> columns);
  Statement statement_;
};

}  // namespace server::demo
