/*
 * Every traversal and read goes through Query(), which looks up the data source's data set on each
 * call, so a source that switches data sets is followed at once. Each traversal and read method
 * first checks Active(), and an unbound or closed query behaves as an empty pipeline at its end.
 */
#include "platform/report/Pipeline.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

namespace report {

// Binding a source clears the query and vice versa, so Query() only ever has one binding to
// follow.
void TppDBPipeline::SetDataSource(db::DataSource* source) {
  source_ = source;
  query_ = nullptr;
}

void TppDBPipeline::SetQuery(db::Query* query) {
  query_ = query;
  source_ = nullptr;
}

db::Query* TppDBPipeline::Query() const {
  if (source_) return source_->DataSet();
  return query_;
}

bool TppDBPipeline::Active() const {
  const db::Query* query = Query();
  return query && query->Active();
}

bool TppDBPipeline::IsEmpty() const { return !Active() || Query()->IsEmpty(); }

void TppDBPipeline::First() {
  if (Active()) Query()->First();
}

// Returns whether the step left the query on a row. On the last of 3 rows the query reaches Eof
// and this returns false.
bool TppDBPipeline::Next() {
  if (!Active()) return false;
  db::Query* query = Query();
  query->Next();
  return !query->Eof();
}

void TppDBPipeline::Prior() {
  if (Active()) Query()->Prior();
}

bool TppDBPipeline::Eof() const { return !Active() || Query()->Eof(); }

int TppDBPipeline::RecNo() const { return Active() ? Query()->RecNo() : 0; }

db::Field* TppDBPipeline::FindField(const QString& fieldName) const {
  if (!Active()) return nullptr;
  return Query()->FindField(fieldName);
}

// A non-null field means the query is active, so Query() is non-null here. An empty result set
// reads as null even when the field exists.
db::Value TppDBPipeline::FieldValue(const QString& fieldName) const {
  const db::Field* field = FindField(fieldName);
  if (!field || Query()->IsEmpty()) return {};
  return field->Value();
}

}  // namespace report
