#pragma once
// A data pipeline: the report's view of a query's rows. It reads the query through a data
// source or directly, never opens or closes it: a closed query is an empty pipeline. A
// pipeline that no band traverses is read at the query's current row, which is the only
// row of the single-row queries a report header or footer shows.
#include "platform/db/Value.h"

#include <QString>

namespace db {
class DataSource;
class Field;
class Query;
}  // namespace db

namespace report {

class TppDBPipeline {
 public:
  explicit TppDBPipeline(QString name) : name_(std::move(name)) {}
  TppDBPipeline(const TppDBPipeline&) = delete;
  TppDBPipeline& operator=(const TppDBPipeline&) = delete;

  const QString& UserName() const { return name_; }

  // Either a data source (its data set is looked up on every use) or a query.
  void SetDataSource(db::DataSource* source);
  db::DataSource* DataSource() const { return source_; }
  void SetQuery(db::Query* query);
  db::Query* Query() const;  // null when unbound

  bool Active() const;  // bound and open
  bool IsEmpty() const;
  // Traversal, used by the generator.
  void First();
  bool Next();  // false at the end (the query stays on its last row)
  void Prior();
  bool Eof() const;
  int RecNo() const;

  db::Field* FindField(const QString& fieldName) const;  // null when closed or unknown
  // The field's value at the current row; unknown fields and closed queries read as null.
  db::Value FieldValue(const QString& fieldName) const;

 private:
  QString name_;
  db::DataSource* source_ = nullptr;
  db::Query* query_ = nullptr;
};

}  // namespace report
