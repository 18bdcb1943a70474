#pragma once
// The driver boundary of the database engine. A driver turns a parameter list into a
// connection; a connection runs one statement at a time and hands back every row.
// The engine (Database, Query) never sees the driver's own types.
#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db {

struct BoundParam {
  QString name;  // as first written in the statement, without the colon
  FieldType type = FieldType::Unknown;
  Value value;  // std::monostate = null; an empty QString is bound as null
};

struct ColumnInfo {
  QString name;  // Oracle style: unquoted names upper case, quoted aliases as written
  FieldType type = FieldType::Float;
  int size = 0;  // characters, for strings; 0 when unknown
};

struct ResultSet {
  std::vector<ColumnInfo> columns;
  std::vector<std::vector<Value>> rows;
  qint64 rowsAffected = 0;
  bool hasResult = false;  // false for DML, blocks and other statements without rows
};

// An open connection. Its address is the opaque handle a host hands to the module.
class DriverConnection {
 public:
  virtual ~DriverConnection() = default;
  // Runs one statement. Failures throw EDatabaseError with the server's raw text.
  virtual ResultSet execute(const QString& sql, const std::vector<BoundParam>& params) = 0;
  virtual QString userName() const = 0;
};

class Driver {
 public:
  virtual ~Driver() = default;
  // params: "NAME=value" lines ("SERVER NAME", "USER NAME", "PASSWORD", ...).
  virtual std::unique_ptr<DriverConnection> connect(const QStringList& params) = 0;
};

// The drivers known to the engine, by name ("ORACLE"), matched without regard to case.
void RegisterDriver(const QString& name, std::shared_ptr<Driver> driver);
std::shared_ptr<Driver> FindDriver(const QString& name);  // null when unknown

}  // namespace db
