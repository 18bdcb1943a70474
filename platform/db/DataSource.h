#pragma once
// The link between a query and data-aware controls. A control holds a DataLink (or a
// subclass of it) pointed at a DataSource; the query tells its data sources what
// happened and they pass it on to their links. Any of query, data source and link may be
// destroyed first: each one detaches itself from the others.
#include "platform/db/Query.h"

#include <vector>

namespace db {

class DataSource;
class Field;

class DataLink {
 public:
  DataLink() = default;
  virtual ~DataLink();  // leaves its data source
  DataLink(const DataLink&) = delete;
  DataLink& operator=(const DataLink&) = delete;

  DataSource* GetDataSource() const { return source_; }
  void SetDataSource(DataSource* source);
  Query* DataSet() const;  // null without a data source or data set
  // The data set is open and the data source enabled.
  bool Active() const;

 protected:
  virtual void ActiveChanged() {}                  // opened, closed, data set or Enabled changed
  virtual void DataSetScrolled() {}                // the current row moved
  virtual void DataSetChanged() {}                 // the rows' contents changed (post, cancel, re-enable)
  virtual void RecordChanged(Field* /*field*/) {}  // a field of the current row was set
  virtual void EditingChanged() {}                 // the state went between Browse and Edit

 private:
  friend class DataSource;
  DataSource* source_ = nullptr;
};

class DataSource {
 public:
  DataSource() = default;
  explicit DataSource(Query* dataSet) { SetDataSet(dataSet); }
  ~DataSource();  // leaves its query; its links are left without a data source
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;

  Query* DataSet() const { return dataSet_; }
  void SetDataSet(Query* dataSet);
  // A disabled data source shows its links an inactive data set.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  DataSetState State() const;  // Inactive when disabled or without a data set

 private:
  friend class DataLink;
  friend class Query;

  void addLink(DataLink* link);
  void removeLink(DataLink* link);
  void deliver(DataNotice notice, Field* field);
  void dataSetDestroyed();

  Query* dataSet_ = nullptr;
  bool enabled_ = true;
  std::vector<DataLink*> links_;
};

}  // namespace db
