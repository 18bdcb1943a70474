/*
 * Implements the named statement parameters. Each Param keeps a variant value, a field type and a
 * bound flag, and converts the value on demand in its getters. Every setter and SetValue end in
 * SetTypedValue, which fixes the type. Params owns its Param objects through unique_ptr, so
 * references from Items, ParamByName and CreateParam stay valid until Rebuild drops their name or
 * Clear runs. Rebuild moves surviving objects into the new order, and ToBound turns the list into
 * the driver's form, refusing a parameter that was never given a value or a type.
 */
#include "platform/db/Params.h"

#include "platform/db/DatabaseError.h"
#include "platform/sys/ConvertError.h"
#include "platform/sys/Format.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace db {

namespace {

// Marked noreturn so the getters can call it as their last branch without a return after it.
[[noreturn]] void notConvertible(const QString& name, const QString& target) {
  throw sys::EConvertError(
      QStringLiteral("O parâmetro '%1' contém dados binários e não pode ser lido como %2").arg(name, target));
}

}  // namespace

void Param::SetDataType(FieldType type) { dataType_ = type; }

// Clear counts as giving a value: bound_ turns true, so Params::ToBound accepts a cleared
// parameter even while its type is still Unknown.
void Param::Clear() {
  value_ = std::monostate{};
  bound_ = true;
}

double Param::AsFloat() const {
  if (auto d = std::get_if<double>(&value_)) return *d;
  if (auto i = std::get_if<qint64>(&value_)) return static_cast<double>(*i);
  // Blank or whitespace-only text reads as 0.0 and never reaches sys::StrToFloat; any other text
  // goes to it untrimmed, and its failure propagates.
  if (auto s = std::get_if<QString>(&value_)) return s->trimmed().isEmpty() ? 0.0 : sys::StrToFloat(*s);
  if (std::holds_alternative<QByteArray>(value_)) notConvertible(name_, QStringLiteral("número"));
  return 0.0;
}

qint64 Param::AsInteger() const {
  // std::llround rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (auto d = std::get_if<double>(&value_)) return std::llround(*d);
  if (auto i = std::get_if<qint64>(&value_)) return *i;
  if (auto s = std::get_if<QString>(&value_)) return s->trimmed().isEmpty() ? 0 : sys::StrToInt64(*s);
  if (std::holds_alternative<QByteArray>(value_)) notConvertible(name_, QStringLiteral("número"));
  return 0;
}

QString Param::AsString() const {
  // A double becomes date text only when the data type is DateTime, so the same 1.5 reads as a
  // date or as a number depending on how it was set.
  if (auto d = std::get_if<double>(&value_))
    return dataType_ == FieldType::DateTime ? sys::DateTimeToStr(*d) : sys::FloatToStr(*d);
  if (auto i = std::get_if<qint64>(&value_)) return sys::IntToStr(*i);
  if (auto s = std::get_if<QString>(&value_)) return *s;
  if (auto b = std::get_if<QByteArray>(&value_)) return QString::fromUtf8(*b);
  return {};
}

sys::TDateTime Param::AsDateTime() const {
  if (auto d = std::get_if<double>(&value_)) return *d;
  if (auto i = std::get_if<qint64>(&value_)) return static_cast<double>(*i);
  if (auto s = std::get_if<QString>(&value_)) return s->trimmed().isEmpty() ? 0.0 : sys::StrToDateTime(*s);
  if (std::holds_alternative<QByteArray>(value_)) notConvertible(name_, QStringLiteral("data"));
  return 0.0;
}

QByteArray Param::AsBlob() const {
  if (auto b = std::get_if<QByteArray>(&value_)) return *b;
  // Anything but bytes goes through AsString, so a null gives an empty array and a qint64 42 gives
  // the UTF-8 bytes of its decimal text.
  return AsString().toUtf8();
}

void Param::SetAsFloat(double value) { SetTypedValue(FieldType::Float, value); }
void Param::SetAsInteger(qint64 value) { SetTypedValue(FieldType::Integer, value); }
void Param::SetAsString(const QString& value) { SetTypedValue(FieldType::String, value); }
void Param::SetAsDateTime(sys::TDateTime value) { SetTypedValue(FieldType::DateTime, value); }
void Param::SetAsBlob(const QByteArray& value) { SetTypedValue(FieldType::Blob, value); }

// Starting from the current type lets a null value leave it unchanged; a double keeps DateTime
// when the parameter already is a date, so replacing one date double with another stays a date.
void Param::SetValue(const db::Value& value) {
  FieldType type = dataType_;
  if (std::holds_alternative<double>(value))
    type = dataType_ == FieldType::DateTime ? FieldType::DateTime : FieldType::Float;
  else if (std::holds_alternative<qint64>(value))
    type = FieldType::Integer;
  else if (std::holds_alternative<QString>(value))
    type = FieldType::String;
  else if (std::holds_alternative<QByteArray>(value))
    type = FieldType::Blob;
  SetTypedValue(type, value);
}

void Param::SetTypedValue(FieldType type, const db::Value& value) {
  dataType_ = type;
  value_ = value;
  bound_ = true;
}

BoundParam Param::ToBound() const {
  BoundParam bound{name_, dataType_, value_};
  // Only an exactly empty string becomes null; a string of spaces is sent as it is. The data type
  // is kept, so the driver can see String with a null value.
  if (auto s = std::get_if<QString>(&value_); s && s->isEmpty()) bound.value = std::monostate{};
  return bound;
}

// The non-const overloads delegate to the const ones and cast the const away, so the lookup and
// its error live in one place.
Param& Params::Items(int index) { return const_cast<Param&>(static_cast<const Params&>(*this).Items(index)); }

const Param& Params::Items(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range(
        QStringLiteral("Índice de parâmetro fora dos limites (%1)").arg(index).toStdString());
  return *items_[index];
}

Param& Params::ParamByName(const QString& name) {
  return const_cast<Param&>(static_cast<const Params&>(*this).ParamByName(name));
}

const Param& Params::ParamByName(const QString& name) const {
  if (const Param* param = FindParam(name)) return *param;
  throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

Param* Params::FindParam(const QString& name) {
  return const_cast<Param*>(static_cast<const Params&>(*this).FindParam(name));
}

const Param* Params::FindParam(const QString& name) const {
  // Linear scan in list order; the first name equal without regard to case wins.
  for (const auto& param : items_)
    if (param->name_.compare(name, Qt::CaseInsensitive) == 0) return param.get();
  return nullptr;
}

Param& Params::CreateParam(const QString& name) {
  // A name already present in any case returns that parameter unchanged, keeping its first
  // spelling.
  if (Param* existing = FindParam(name)) return *existing;
  items_.push_back(std::make_unique<Param>(name));
  return *items_.back();
}

void Params::Clear() { items_.clear(); }

void Params::Rebuild(const QStringList& names) {
  std::vector<std::unique_ptr<Param>> rebuilt;
  rebuilt.reserve(names.size());
  for (const QString& name : names) {
    // Slots already moved out are null, hence the p check; a name repeated in the list finds no
    // survivor the second time and gets a fresh Param.
    auto survivor = std::find_if(items_.begin(), items_.end(), [&](const std::unique_ptr<Param>& p) {
      return p && p->name_.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (survivor != items_.end()) {
      rebuilt.push_back(std::move(*survivor));
      // With old :ID and new :id, the object, type and value stay and Name() becomes id.
      rebuilt.back()->name_ = name;
    } else {
      rebuilt.push_back(std::make_unique<Param>(name));
    }
  }
  // Parameters whose names are gone are destroyed with the old vector, so references to them must
  // not be used afterwards.
  items_ = std::move(rebuilt);
}

std::vector<BoundParam> Params::ToBound() const {
  std::vector<BoundParam> bound;
  bound.reserve(items_.size());
  for (const auto& param : items_) {
    // It passes when it was bound or only given a type, for instance through SetDataType; the
    // latter is sent with its default null value.
    if (!param->Bound() && param->DataType() == FieldType::Unknown)
      throw EDatabaseError(QStringLiteral("Nenhum valor para o parâmetro '%1'").arg(param->Name()));
    bound.push_back(param->ToBound());
  }
  return bound;
}

}  // namespace db
