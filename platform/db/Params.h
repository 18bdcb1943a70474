#pragma once
// Named statement parameters. A query owns one Params list, rebuilt from its SQL text;
// a name used several times in the text (in any case) is one parameter.
#include "platform/db/Driver.h"
#include "platform/db/Value.h"
#include "platform/sys/DateTime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

class Param {
 public:
  explicit Param(QString name) : name_(std::move(name)) {}
  Param(const Param&) = delete;
  Param& operator=(const Param&) = delete;

  const QString& Name() const { return name_; }
  FieldType DataType() const { return dataType_; }
  void SetDataType(FieldType type);  // keeps the value

  // True once a value was given (a setter, SetValue or Clear).
  bool Bound() const { return bound_; }
  bool IsNull() const { return isNull(value_); }
  void Clear();  // null; keeps the data type

  // Getters convert whatever the parameter holds; null reads as 0 / "" / empty.
  // Text that is not a number or date throws sys::EConvertError.
  // Setters fix the data type.
  double AsFloat() const;
  void SetAsFloat(double value);
  qint64 AsInteger() const;  // floats rounded half away from zero
  void SetAsInteger(qint64 value);
  QString AsString() const;                // numbers with FloatToStr, dates with DateTimeToStr
  void SetAsString(const QString& value);  // an empty text is sent to the server as null
  sys::TDateTime AsDateTime() const;
  void SetAsDateTime(sys::TDateTime value);
  QByteArray AsBlob() const;
  void SetAsBlob(const QByteArray& value);

  const db::Value& Value() const { return value_; }
  // Takes the type from the value (double -> Float, qint64 -> Integer, text -> String,
  // bytes -> Blob); a null value keeps the data type.
  void SetValue(const db::Value& value);
  // Value and type exactly as given (dates: a double with FieldType::DateTime).
  void SetTypedValue(FieldType type, const db::Value& value);

  // What the driver receives: an empty string becomes null.
  BoundParam ToBound() const;

 private:
  friend class Params;
  QString name_;
  FieldType dataType_ = FieldType::Unknown;
  db::Value value_;
  bool bound_ = false;
};

class Params {
 public:
  Params() = default;
  Params(const Params&) = delete;
  Params& operator=(const Params&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  Param& operator[](int index) { return Items(index); }
  const Param& operator[](int index) const { return Items(index); }
  Param& Items(int index);  // std::out_of_range when outside 0..Count()-1
  const Param& Items(int index) const;

  // Case-insensitive. Unknown name -> EDatabaseError "Parâmetro 'X' não encontrado".
  Param& ParamByName(const QString& name);
  const Param& ParamByName(const QString& name) const;
  Param* FindParam(const QString& name);  // null when unknown
  const Param* FindParam(const QString& name) const;

  Param& CreateParam(const QString& name);  // appends; returns the existing one when the name is taken
  void Clear();

  // Replaces the list by these names (in order). Parameters whose name survives (any case)
  // keep their object, type and value and take the new spelling.
  void Rebuild(const QStringList& names);

  // Every parameter as the driver receives it. A parameter given neither a value nor a
  // data type throws EDatabaseError "Nenhum valor para o parâmetro 'X'".
  std::vector<BoundParam> ToBound() const;

 private:
  std::vector<std::unique_ptr<Param>> items_;
};

// The parameter names of an SQL text, each once (first spelling, first-use order): every
// ":name" outside '...' literals, "..." identifiers and -- or /* */ comments. ":=" and
// "::" are not parameters; a name may be made of digits (":1").
QStringList ParseSqlParamNames(const QString& sql);

}  // namespace db
