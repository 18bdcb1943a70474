#pragma once
// Small in-memory tables served through the database engine, so reports read real
// db::Query objects in tests and benchmarks.
#include "platform/db/Database.h"
#include "platform/db/Driver.h"
#include "platform/db/Query.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace reporttest {

struct Table {
  std::vector<db::ColumnInfo> columns;
  std::vector<std::vector<db::Value>> rows;
};

// A database alias whose driver answers "SELECT name" with the table stored under name.
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();

  void SetTable(const QString& name, Table table);
  // A query on the table, already open.
  db::Query& Open(const QString& name);
  db::Query& Open(const QString& name, Table table) {
    SetTable(name, std::move(table));
    return Open(name);
  }

 private:
  std::shared_ptr<std::map<QString, Table>> tables_;
  std::unique_ptr<db::Database> database_;
  std::vector<std::unique_ptr<db::Query>> queries_;
};

db::ColumnInfo Number(const QString& name);
db::ColumnInfo Text(const QString& name);

}  // namespace reporttest
