#pragma once
// The fields of an open query, one per result column. A query creates them when it
// opens and destroys them when it closes, so a Field reference is good only while the
// query stays open. A field reads and writes the query's current row.
#include "platform/db/Driver.h"
#include "platform/db/Value.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

class Query;

class Field {
 public:
  Field(Query& owner, int index, const ColumnInfo& column);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  Query& DataSet() const { return owner_; }
  const QString& FieldName() const { return name_; }
  int Index() const { return index_; }
  FieldType DataType() const { return dataType_; }
  int Size() const { return size_; }

  const QString& DisplayLabel() const { return displayLabel_; }  // FieldName until set
  void SetDisplayLabel(const QString& label);
  // Float and integer fields: a FormatFloat mask; date fields: a FormatDateTime mask.
  const QString& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const QString& mask);
  int DisplayWidth() const { return displayWidth_; }  // characters
  void SetDisplayWidth(int width);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // Readers of the current row. Null reads as 0 / "" / empty. Text that does not convert
  // throws sys::EConvertError naming the field and the text.
  bool IsNull() const;
  double AsFloat() const;
  // Floats are rounded half away from zero (std::llround), as the float fields convert
  // through Round rather than truncating.
  qint64 AsInteger() const;
  // Floats with FloatToStr, dates with DateTimeToStr, null as "".
  QString AsString() const;
  sys::TDateTime AsDateTime() const;
  QByteArray AsBlob() const;
  db::Value AsVariant() const { return Value(); }
  db::Value Value() const;
  // DisplayFormat applied to numbers and dates; AsString otherwise; null as "".
  QString DisplayText() const;

  // Writers: only while the query is in Edit state (EDatabaseError otherwise). The value
  // is converted to the field's type; an empty text becomes null.
  void SetAsFloat(double value);
  void SetAsInteger(qint64 value);
  void SetAsString(const QString& value);
  void SetAsDateTime(sys::TDateTime value);
  void SetAsBlob(const QByteArray& value);
  void SetValue(const db::Value& value);
  void Clear();

 private:
  const db::Value& cell() const;
  void store(db::Value value);
  [[noreturn]] void conversionFailed(const QString& detail) const;

  Query& owner_;
  int index_;
  QString name_;
  FieldType dataType_;
  int size_;
  QString displayLabel_;
  QString displayFormat_;
  int displayWidth_;
  bool visible_ = true;
};

// The field's value as a variant of the field's type: a number, a date or text (Null for
// null), as the data-aware controls and the search dialogs hand values on.
sys::Variant VariantOf(const Field& field);

class Fields {
 public:
  Fields() = default;
  Fields(const Fields&) = delete;
  Fields& operator=(const Fields&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  Field& operator[](int index) const { return Items(index); }
  Field& Items(int index) const;  // std::out_of_range when outside 0..Count()-1
  // Case-insensitive. Unknown name -> EDatabaseError "Campo 'X' não encontrado".
  Field& FieldByName(const QString& name) const;
  Field* FindField(const QString& name) const;  // null when unknown
  QStringList FieldNames() const;

  // Used by the query when it opens / closes. Repeated column names get "_1", "_2"...
  void Build(Query& owner, const std::vector<ColumnInfo>& columns);
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<Field>> items_;
};

}  // namespace db
