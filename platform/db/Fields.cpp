/*
 * Implements the per-column fields of an open query. Each field reads and writes one cell of the
 * owner's current row through cellValue and setCellValue, addressed by its index. Readers convert
 * whatever the cell holds into the requested type. Writers pass through convertTo, so the cell
 * holds the form a fetched row of that type would hold. Conversion failures are rethrown through
 * conversionFailed with the field name prefixed. Fields::Build makes duplicate column names
 * unique, so lookups by name reach every column.
 */
#include "platform/db/Fields.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/sys/ConvertError.h"
#include "platform/sys/Format.h"

#include <cmath>
#include <stdexcept>

namespace db {

namespace {

// For example, a String column of size 0 gets a width of 20, and one of size 35 gets 35.
int defaultDisplayWidth(FieldType type, int size) {
  switch (type) {
    case FieldType::String:
      return size > 0 ? size : 20;
    case FieldType::DateTime:
      return 18;
    default:
      return 10;
  }
}

bool isNumeric(FieldType type) { return type == FieldType::Float || type == FieldType::Integer; }

[[noreturn]] void binaryNotConvertible() {
  throw sys::EConvertError(QStringLiteral("um valor binário não pode ser convertido"));
}

// The value as the field's cells hold it, so readers see what a fetched row would give.
// An empty text is null, as the server stores it.
db::Value convertTo(FieldType type, const db::Value& value) {
  if (isNull(value)) return value;
  // Checked before the type switch, so an empty text becomes null whatever the field's type.
  if (auto s = std::get_if<QString>(&value); s && s->isEmpty()) return std::monostate{};
  switch (type) {
    case FieldType::Float:
    case FieldType::DateTime:
      // DateTime fields keep numbers as doubles, so an integer such as 45000 is stored as 45000.0.
      if (auto i = std::get_if<qint64>(&value)) return static_cast<double>(*i);
      if (auto s = std::get_if<QString>(&value))
        return type == FieldType::Float ? sys::StrToFloat(*s) : sys::StrToDateTime(*s);
      if (std::holds_alternative<QByteArray>(value)) binaryNotConvertible();
      return value;
    case FieldType::Integer:
      // llround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
      if (auto d = std::get_if<double>(&value)) return static_cast<qint64>(std::llround(*d));
      if (auto s = std::get_if<QString>(&value)) return static_cast<qint64>(sys::StrToInt64(*s));
      if (std::holds_alternative<QByteArray>(value)) binaryNotConvertible();
      return value;
    case FieldType::String:
      if (auto d = std::get_if<double>(&value)) return sys::FloatToStr(*d);
      if (auto i = std::get_if<qint64>(&value)) return sys::IntToStr(*i);
      if (auto b = std::get_if<QByteArray>(&value)) return QString::fromUtf8(*b);
      return value;
    case FieldType::Blob:
      // Text is stored as its UTF-8 bytes; any other non-null value throws.
      if (auto s = std::get_if<QString>(&value)) return s->toUtf8();
      if (!std::holds_alternative<QByteArray>(value))
        throw sys::EConvertError(QStringLiteral("um número não pode ser gravado num campo binário"));
      return value;
    case FieldType::Unknown:
      break;
  }
  return value;
}

}  // namespace

Field::Field(Query& owner, int index, const ColumnInfo& column)
    : owner_(owner),
      index_(index),
      name_(column.name),
      dataType_(column.type),
      size_(column.size),
      displayLabel_(column.name),
      displayWidth_(defaultDisplayWidth(column.type, column.size)) {}

void Field::SetDisplayLabel(const QString& label) { displayLabel_ = label.isEmpty() ? name_ : label; }
void Field::SetDisplayFormat(const QString& mask) { displayFormat_ = mask; }
void Field::SetDisplayWidth(int width) { displayWidth_ = width; }
void Field::SetVisible(bool visible) { visible_ = visible; }

// The value comes from whichever row the query currently holds, so it changes as the query
// scrolls.
const db::Value& Field::cell() const { return owner_.cellValue(index_); }

void Field::store(db::Value value) { owner_.setCellValue(index_, std::move(value)); }

void Field::conversionFailed(const QString& detail) const {
  throw sys::EConvertError(QStringLiteral("Campo '%1': %2").arg(name_, detail));
}

bool Field::IsNull() const { return isNull(cell()); }

db::Value Field::Value() const { return cell(); }

double Field::AsFloat() const {
  const db::Value& v = cell();
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto i = std::get_if<qint64>(&v)) return static_cast<double>(*i);
  if (auto s = std::get_if<QString>(&v)) {
    // Blank or whitespace-only text reads as 0 rather than failing to parse.
    if (s->trimmed().isEmpty()) return 0.0;
    try {
      return dataType_ == FieldType::DateTime ? sys::StrToDateTime(*s) : sys::StrToFloat(*s);
    } catch (const sys::EConvertError& e) {
      // Rethrown with the field name prefixed, e.g. "Campo 'X': ...".
      conversionFailed(e.message());
    }
  }
  if (std::holds_alternative<QByteArray>(v))
    conversionFailed(QStringLiteral("um valor binário não é um número"));
  return 0.0;
}

qint64 Field::AsInteger() const {
  const db::Value& v = cell();
  if (auto i = std::get_if<qint64>(&v)) return *i;
  // DateTime text skips this branch and reaches AsFloat below, which parses it as a date.
  if (auto s = std::get_if<QString>(&v); s && dataType_ != FieldType::DateTime) {
    if (s->trimmed().isEmpty()) return 0;
    try {
      // Whole numbers are tried first so that large integers are exact; "2.6" falls through to the
      // float parse and yields 3.
      if (auto whole = sys::TryStrToInt64(*s)) return *whole;
      return std::llround(sys::StrToFloat(*s));
    } catch (const sys::EConvertError& e) {
      conversionFailed(e.message());
    }
  }
  // A null cell reads as 0 here, through AsFloat's final return.
  return std::llround(AsFloat());
}

QString Field::AsString() const {
  const db::Value& v = cell();
  if (auto s = std::get_if<QString>(&v)) return *s;
  if (auto b = std::get_if<QByteArray>(&v)) return QString::fromUtf8(*b);
  if (auto i = std::get_if<qint64>(&v)) {
    if (dataType_ == FieldType::DateTime) return sys::DateTimeToStr(static_cast<double>(*i));
    return sys::IntToStr(*i);
  }
  if (auto d = std::get_if<double>(&v)) {
    if (dataType_ == FieldType::DateTime) return sys::DateTimeToStr(*d);
    if (dataType_ == FieldType::Integer) return sys::IntToStr(std::llround(*d));
    return sys::FloatToStr(*d);
  }
  // Null and any other value read as "".
  return {};
}

sys::TDateTime Field::AsDateTime() const {
  const db::Value& v = cell();
  if (auto s = std::get_if<QString>(&v)) {
    if (s->trimmed().isEmpty()) return 0.0;
    try {
      return sys::StrToDateTime(*s);
    } catch (const sys::EConvertError& e) {
      conversionFailed(e.message());
    }
  }
  if (std::holds_alternative<QByteArray>(v))
    conversionFailed(QStringLiteral("um valor binário não é uma data"));
  // Numbers are taken as the date's serial value.
  return AsFloat();
}

QByteArray Field::AsBlob() const {
  // Bytes are returned as held; anything else is returned as its text in UTF-8.
  if (auto b = std::get_if<QByteArray>(&cell())) return *b;
  return AsString().toUtf8();
}

QString Field::DisplayText() const {
  if (IsNull()) return {};
  if (!displayFormat_.isEmpty()) {
    // A null cell already returned "" above, so the mask never sees a null.
    if (isNumeric(dataType_)) return sys::FormatFloat(displayFormat_, AsFloat());
    if (dataType_ == FieldType::DateTime) return sys::FormatDateTime(displayFormat_, AsDateTime());
  }
  return AsString();
}

void Field::SetAsFloat(double value) { SetValue(value); }
void Field::SetAsInteger(qint64 value) { SetValue(value); }
void Field::SetAsString(const QString& value) { SetValue(value); }
void Field::SetAsBlob(const QByteArray& value) { SetValue(value); }
void Field::Clear() { store(std::monostate{}); }

void Field::SetAsDateTime(sys::TDateTime value) {
  // A String field receives the formatted date text; going through SetValue would store the
  // double's FloatToStr text instead.
  if (dataType_ == FieldType::String)
    store(sys::DateTimeToStr(value));
  else
    SetValue(value);
}

void Field::SetValue(const db::Value& value) {
  db::Value converted;
  try {
    converted = convertTo(dataType_, value);
  } catch (const sys::EConvertError& e) {
    conversionFailed(e.message());
  }
  // store runs outside the try, so whatever it throws reaches the caller unchanged.
  store(std::move(converted));
}

Field& Fields::Items(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range(QStringLiteral("Índice de campo fora dos limites (%1)").arg(index).toStdString());
  return *items_[index];
}

Field* Fields::FindField(const QString& name) const {
  for (const auto& field : items_)
    if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field.get();
  return nullptr;
}

Field& Fields::FieldByName(const QString& name) const {
  if (Field* field = FindField(name)) return *field;
  throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

QStringList Fields::FieldNames() const {
  QStringList names;
  for (const auto& field : items_) names.append(field->FieldName());
  return names;
}

void Fields::Build(Query& owner, const std::vector<ColumnInfo>& columns) {
  items_.clear();
  items_.reserve(columns.size());
  for (const ColumnInfo& column : columns) {
    ColumnInfo unique = column;
    // For example, the columns A, A, A become A, A_1, A_2; a later A also skips an A_1 that
    // already exists.
    for (int n = 1; FindField(unique.name); ++n) unique.name = column.name + QStringLiteral("_%1").arg(n);
    // Count() before the push is the new field's index, so index_ matches its position in items_
    // and the row's column.
    items_.push_back(std::make_unique<Field>(owner, Count(), unique));
  }
}

sys::Variant VariantOf(const Field& field) {
  // The null check comes first, so the type switch below only sees values.
  if (field.IsNull()) return sys::Variant::Null();
  switch (field.DataType()) {
    case FieldType::Float:
      return sys::Variant::fromDouble(field.AsFloat());
    case FieldType::Integer:
      return sys::Variant::fromInt64(field.AsInteger());
    case FieldType::DateTime:
      return sys::Variant::fromDate(field.AsDateTime());
    default:
      return sys::Variant::fromString(field.AsString());
  }
}

}  // namespace db
