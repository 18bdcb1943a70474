#pragma once
// Test helpers: a demo database generated into a temporary directory, and plain SQL
// reads over it through the SQLite C API.
#include "server/demo/DemoData.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <vector>

struct sqlite3;

namespace demotest {

// A temporary directory holding one database file created by server::CreateDatabase,
// then filled on demand.
class DemoDatabase {
 public:
  DemoDatabase();
  QString path() const { return path_; }
  void generate(const server::demo::DemoOptions& options);

 private:
  QTemporaryDir dir_;
  QString path_;
};

// Read-only access to a database file with plain SQL.
class SqlReader {
 public:
  explicit SqlReader(const QString& path);
  ~SqlReader();
  SqlReader(const SqlReader&) = delete;
  SqlReader& operator=(const SqlReader&) = delete;

  // Every row of the result; each value as QVariant (null, qlonglong, double, QString,
  // QByteArray).
  std::vector<std::vector<QVariant>> rows(const QString& sql) const;
  // The first column of the first row, as a number; 0 when there is no row.
  double number(const QString& sql) const;
  // SHA-256 over every row of every data table, in table-name and row order.
  QByteArray contentHash() const;

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace demotest
