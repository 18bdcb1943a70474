/*
 * Keeps the pointers between a query, its data sources and their links consistent on both sides,
 * and passes the query's notices on to the links. A link joins or leaves only through addLink and
 * removeLink, which also set the link's back-pointer. Whichever side is destroyed first clears the
 * other's pointer to it. deliver filters notices by the enabled flag and maps each one to a link
 * hook.
 */
#include "platform/db/DataSource.h"

#include <algorithm>

namespace db {

DataLink::~DataLink() {
  // Leaving here keeps the source's links_ from holding a pointer to a destroyed link.
  if (source_) source_->removeLink(this);
}

void DataLink::SetDataSource(DataSource* source) {
  if (source == source_) return;
  if (source_) source_->removeLink(this);
  if (source) source->addLink(this);
  // Runs after the join, so the hook already sees the new source's state; it also runs when the
  // link is left without a source.
  ActiveChanged();
}

Query* DataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool DataLink::Active() const { return source_ && source_->State() != DataSetState::Inactive; }

DataSource::~DataSource() {
  if (dataSet_) dataSet_->detach(this);
  dataSet_ = nullptr;
  // links_ is emptied before any hook runs, so a hook that calls back into this source sees no
  // links.
  const std::vector<DataLink*> links = links_;
  links_.clear();
  for (DataLink* link : links) {
    // Cleared directly rather than through removeLink, since links_ is already empty.
    link->source_ = nullptr;
    link->ActiveChanged();
  }
}

void DataSource::SetDataSet(Query* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) dataSet_->detach(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->attach(this);
  if (enabled_) deliver(DataNotice::ActiveChanged, nullptr);
}

void DataSource::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  deliver(DataNotice::ActiveChanged, nullptr);
}

DataSetState DataSource::State() const {
  return enabled_ && dataSet_ ? dataSet_->State() : DataSetState::Inactive;
}

void DataSource::addLink(DataLink* link) {
  links_.push_back(link);
  link->source_ = this;
}

void DataSource::removeLink(DataLink* link) {
  std::erase(links_, link);
  link->source_ = nullptr;
}

void DataSource::dataSetDestroyed() {
  dataSet_ = nullptr;
  deliver(DataNotice::ActiveChanged, nullptr);
}

// ActiveChanged always goes through (a disabled source shows an inactive data set);
// the rest only while enabled.
void DataSource::deliver(DataNotice notice, Field* field) {
  if (!enabled_ && notice != DataNotice::ActiveChanged) return;
  // Iterates a copy because a hook may add or remove links, which would invalidate iterators into
  // links_.
  const std::vector<DataLink*> links = links_;
  for (DataLink* link : links) {
    // A link may leave (or destroy another) while it is told; only those still here hear.
    if (std::find(links_.begin(), links_.end(), link) == links_.end()) continue;
    switch (notice) {
      case DataNotice::ActiveChanged:
        link->ActiveChanged();
        break;
      case DataNotice::Scrolled:
        link->DataSetScrolled();
        break;
      case DataNotice::DataSetChanged:
        link->DataSetChanged();
        break;
      case DataNotice::RecordChanged:
        link->RecordChanged(field);
        break;
      case DataNotice::StateChanged:
        link->EditingChanged();
        break;
    }
  }
}

}  // namespace db
