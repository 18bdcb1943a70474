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

// The rows of one query handed over one at a time, for results too large to hold whole.
// The connection runs nothing else while a reader of it is alive.
class RowReader {
 public:
  virtual ~RowReader() = default;
  virtual const std::vector<ColumnInfo>& columns() const = 0;
  // The next row into `row`; false once the rows are done. Failures throw EDatabaseError.
  virtual bool next(std::vector<Value>& row) = 0;
};

// An open connection. Its address is the opaque handle a host hands to the module.
class DriverConnection {
 public:
  virtual ~DriverConnection() = default;
  // Runs one statement. Failures throw EDatabaseError with the server's raw text.
  virtual ResultSet execute(const QString& sql, const std::vector<BoundParam>& params) = 0;
  // Runs one query and hands its rows over as they come. A driver that cannot stream
  // fetches them with execute() and hands those over.
  virtual std::unique_ptr<RowReader> read(const QString& sql, const std::vector<BoundParam>& params);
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
