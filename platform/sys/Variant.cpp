#include "platform/sys/Variant.h"

#include "platform/sys/ConvertError.h"
#include "platform/sys/DecimalText.h"
#include "platform/sys/Format.h"
#include "platform/sys/FormatSettings.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace sys {

namespace {

// Currency keeps four decimals as an integer: 1.2345 is stored as 12345.
constexpr std::int64_t kCurrencyScale = 10000;

QString baseTypeName(VarType base) {
  switch (base) {
    case varEmpty:
      return QStringLiteral("Empty");
    case varNull:
      return QStringLiteral("Null");
    case varSmallint:
      return QStringLiteral("Smallint");
    case varInteger:
      return QStringLiteral("Integer");
    case varSingle:
      return QStringLiteral("Single");
    case varDouble:
      return QStringLiteral("Double");
    case varCurrency:
      return QStringLiteral("Currency");
    case varDate:
      return QStringLiteral("Date");
    case varOleStr:
      return QStringLiteral("OleStr");
    case varDispatch:
      return QStringLiteral("Dispatch");
    case varError:
      return QStringLiteral("Error");
    case varBoolean:
      return QStringLiteral("Boolean");
    case varVariant:
      return QStringLiteral("Variant");
    case varUnknown:
      return QStringLiteral("Unknown");
    case varShortInt:
      return QStringLiteral("ShortInt");
    case varByte:
      return QStringLiteral("Byte");
    case varWord:
      return QStringLiteral("Word");
    case varLongWord:
      return QStringLiteral("LongWord");
    case varInt64:
      return QStringLiteral("Int64");
    case varUInt64:
      return QStringLiteral("UInt64");
    case varString:
      return QStringLiteral("String");
    case varUString:
      return QStringLiteral("UnicodeString");
    default:
      // A code with no name is shown as "$" and four lowercase hex digits: code 15 gives "$000f".
      return QStringLiteral("$%1").arg(static_cast<int>(base), 4, 16, QLatin1Char('0'));
  }
}

// Error shares the int64 storage with the integer kinds. The numeric conversions exclude it
// explicitly, so an Error never converts to a number.
bool isIntegerType(VarType base) {
  switch (base) {
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varInt64:
    case varByte:
    case varWord:
    case varLongWord:
    case varError:
      return true;
    default:
      return false;
  }
}

bool isTextType(VarType base) { return base == varUString || base == varOleStr || base == varString; }

// Half to even, the rounding the variant conversions have always used.
double roundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff > 0.5) return floor + 1;
  if (diff < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace

QString VarTypeAsText(VarType type) {
  // varTypeMask strips the flag bits before naming the base type. An Integer array seen by
  // reference reads "Array of Integer ByRef".
  QString text = baseTypeName(type & varTypeMask);
  if (type & varArray) text = QStringLiteral("Array of ") + text;
  if (type & varByRef) text += QStringLiteral(" ByRef");
  return text;
}

Variant::Variant(VarType type, Payload payload) : type_(type), payload_(std::move(payload)) {}

Variant Variant::Null() { return Variant(varNull, {}); }
Variant Variant::fromShortInt(std::int8_t value) { return Variant(varShortInt, std::int64_t{value}); }
Variant Variant::fromSmallint(std::int16_t value) { return Variant(varSmallint, std::int64_t{value}); }
Variant Variant::fromInteger(std::int32_t value) { return Variant(varInteger, std::int64_t{value}); }
Variant Variant::fromInt64(std::int64_t value) { return Variant(varInt64, value); }
Variant Variant::fromByte(std::uint8_t value) { return Variant(varByte, std::int64_t{value}); }
Variant Variant::fromWord(std::uint16_t value) { return Variant(varWord, std::int64_t{value}); }
Variant Variant::fromLongWord(std::uint32_t value) { return Variant(varLongWord, std::int64_t{value}); }
Variant Variant::fromUInt64(std::uint64_t value) { return Variant(varUInt64, value); }
Variant Variant::fromSingle(float value) { return Variant(varSingle, value); }
Variant Variant::fromDouble(double value) { return Variant(varDouble, value); }
Variant Variant::fromDate(TDateTime value) { return Variant(varDate, value); }
Variant Variant::fromBoolean(bool value) { return Variant(varBoolean, value); }
Variant Variant::fromString(const QString& value) { return Variant(varUString, value); }
Variant Variant::fromOleStr(const QString& value) { return Variant(varOleStr, value); }
Variant Variant::fromAnsiString(const QByteArray& value) { return Variant(varString, value); }
Variant Variant::fromError(std::int32_t code) { return Variant(varError, std::int64_t{code}); }
Variant Variant::fromDispatch(std::shared_ptr<void> object) {
  return Variant(varDispatch, std::move(object));
}
Variant Variant::fromUnknown(std::shared_ptr<void> object) { return Variant(varUnknown, std::move(object)); }
Variant Variant::fromCurrencyScaled(std::int64_t scaledBy10000) {
  return Variant(varCurrency, scaledBy10000);
}

Variant Variant::fromCurrency(double value) {
  // The largest currency is about 9.2e14; beyond that the scaled value overflows.
  constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int64_t>::max()) / kCurrencyScale;
  if (!std::isfinite(value) || std::fabs(value) >= kLimit) {
    throw EConvertError(
        QStringLiteral("%1 está fora do intervalo de valores monetários").arg(FloatToStr(value)));
  }
  const detail::DecimalDigits rounded = detail::roundToDecimals(detail::toDecimalDigits(value), 4);
  const detail::FixedText fixed = detail::toFixed(rounded, 4);
  // Rounds half away from zero on the decimal text to four places, then joins the integer and
  // fraction digits. 1.23456 gives "1" + "2346", so 12346. The sign is applied afterwards.
  const std::int64_t scaled = std::stoll(fixed.integer + fixed.fraction);
  return fromCurrencyScaled(rounded.negative ? -scaled : scaled);
}

// Converts each element to the element type once, here, so the stored elements always match it. A
// Variant element type keeps each element as given.
Variant Variant::array(std::vector<Variant> elements, VarType elementType) {
  const VarType base = elementType & varTypeMask;
  if (base == varEmpty || base == varNull) {
    throw EConvertError(
        QStringLiteral("Tipo de elemento inválido para um array: %1").arg(VarTypeAsText(base)));
  }
  if (base != varVariant) {
    for (Variant& element : elements) element = element.asType(base);
  }
  Variant result(varArray | base, {});
  result.elements_ = std::move(elements);
  return result;
}

Variant Variant::byRef(std::shared_ptr<Variant> target) {
  if (!target) throw std::invalid_argument("Variant::byRef: empty target");
  Variant result(varByRef, {});
  result.target_ = std::move(target);
  return result;
}

VarType Variant::type() const {
  // Reports the ByRef flag together with the target's own type, which is itself resolved if the
  // target is also a reference.
  if (type_ & varByRef) return varByRef | target_->type();
  return type_;
}

// Follows chains of references to the final value.
const Variant& Variant::resolved() const { return (type_ & varByRef) ? target_->resolved() : *this; }

Variant& Variant::resolved() { return (type_ & varByRef) ? target_->resolved() : *this; }

// Always throws. The switches that end in this call rely on that, since they return nothing after
// it. The message names type(), so it includes ByRef.
void Variant::failConversion(VarType to) const {
  throw EConvertError(QStringLiteral("Não é possível converter um Variant do tipo (%1) para o tipo (%2)")
                          .arg(VarTypeAsText(type()), VarTypeAsText(to)));
}

// Empty gives 0. Null, Error and the interface types reach the default case and throw.
double Variant::toDouble() const {
  const Variant& v = resolved();
  if (v.isArray()) failConversion(varDouble);
  const VarType base = v.baseType();
  if (base == varEmpty) return 0;
  if (isIntegerType(base) && base != varError) return static_cast<double>(std::get<std::int64_t>(v.payload_));
  switch (base) {
    case varUInt64:
      return static_cast<double>(std::get<std::uint64_t>(v.payload_));
    case varSingle:
      return std::get<float>(v.payload_);
    case varDouble:
    case varDate:
      return std::get<double>(v.payload_);
    case varCurrency:
      return static_cast<double>(std::get<std::int64_t>(v.payload_)) / kCurrencyScale;
    case varBoolean:
      return std::get<bool>(v.payload_) ? 1 : 0;
    case varUString:
    case varOleStr:
    case varString:
      // Text is read with StrToFloat, so it uses the current decimal separator and rejects
      // thousands separators.
      return StrToFloat(v.toString());
    default:
      failConversion(varDouble);
  }
}

std::int64_t Variant::toInt64() const {
  const Variant& v = resolved();
  if (v.isArray()) failConversion(varInt64);
  const VarType base = v.baseType();
  if (base == varEmpty) return 0;
  if (isIntegerType(base) && base != varError) return std::get<std::int64_t>(v.payload_);
  if (base == varBoolean) return std::get<bool>(v.payload_) ? 1 : 0;
  if (base == varUInt64) {
    const std::uint64_t value = std::get<std::uint64_t>(v.payload_);
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      failConversion(varInt64);
    return static_cast<std::int64_t>(value);
  }
  if (isTextType(base)) {
    if (const auto integer = TryStrToInt64(v.toString())) return *integer;
  }
  // Fractions: currency, floating point, dates and decimal text.
  const double rounded = roundHalfEven(v.toDouble());
  // 2^63 is exactly representable; anything at or above it does not fit.
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) failConversion(varInt64);
  return static_cast<std::int64_t>(rounded);
}

// Narrows toInt64 and throws for a value outside the 32-bit range, such as 3000000000.
std::int32_t Variant::toInt() const {
  const std::int64_t value = toInt64();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    failConversion(varInteger);
  }
  return static_cast<std::int32_t>(value);
}

// Empty gives an empty string. Null, Error and the interface types throw.
QString Variant::toString() const {
  const Variant& v = resolved();
  if (v.isArray()) failConversion(varUString);
  const VarType base = v.baseType();
  if (base == varEmpty) return {};
  if (isIntegerType(base) && base != varError) return IntToStr(std::get<std::int64_t>(v.payload_));
  switch (base) {
    case varUInt64:
      return QString::number(std::get<std::uint64_t>(v.payload_));
    case varSingle: {
      // Seven significant digits: a single holds no more, and 1.1f should read "1,1".
      constexpr int kSinglePrecision = 7;
      const float value = std::get<float>(v.payload_);
      if (!std::isfinite(value)) return FloatToStr(value);
      return detail::formatGeneral(detail::toDecimalDigits(value, kSinglePrecision), kSinglePrecision,
                                   FormatSettings());
    }
    case varDouble:
      return FloatToStr(std::get<double>(v.payload_));
    case varCurrency: {
      // The scaled integer's decimal exponent is shifted down by four, so 12345 reads "1,2345". A
      // precision of 19 fits every int64 digit.
      detail::DecimalDigits digits = detail::toDecimalDigits(std::get<std::int64_t>(v.payload_));
      digits.exponent -= 4;
      return detail::formatGeneral(digits, 19, FormatSettings());
    }
    case varDate:
      return DateTimeToStr(std::get<double>(v.payload_));
    case varBoolean:
      // Booleans give the English words, which toBool reads back.
      return std::get<bool>(v.payload_) ? QStringLiteral("True") : QStringLiteral("False");
    case varUString:
    case varOleStr:
      return std::get<QString>(v.payload_);
    case varString:
      // AnsiString bytes are decoded as UTF-8, matching toAnsiString's encoding.
      return QString::fromUtf8(std::get<QByteArray>(v.payload_));
    default:
      failConversion(varUString);
  }
}

TDateTime Variant::toDateTime() const {
  const Variant& v = resolved();
  if (v.isArray()) failConversion(varDate);
  if (isTextType(v.baseType())) return StrToDateTime(v.toString());
  if (v.baseType() == varBoolean) failConversion(varDate);
  return v.toDouble();
}

bool Variant::toBool() const {
  const Variant& v = resolved();
  if (v.isArray()) failConversion(varBoolean);
  const VarType base = v.baseType();
  if (base == varBoolean) return std::get<bool>(v.payload_);
  if (isTextType(base)) {
    const QString text = v.toString().trimmed();
    // Words are matched case-insensitively after trimming, in English and Portuguese. Other text
    // falls back to a number, so "0" is false, "2,5" is true and "sim" throws.
    for (const char* word : {"true", "verdadeiro"}) {
      if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return true;
    }
    for (const char* word : {"false", "falso"}) {
      if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return false;
    }
    if (const auto number = TryStrToFloat(text)) return *number != 0;
    throw EConvertError(QStringLiteral("'%1' não é um valor lógico válido").arg(v.toString()));
  }
  return v.toDouble() != 0;
}

std::int64_t Variant::toCurrencyScaled() const {
  const Variant& v = resolved();
  // A currency value comes back exactly. Anything else goes through fromCurrency, which checks the
  // range and rounds to four decimals.
  if (v.baseType() == varCurrency && !v.isArray()) return std::get<std::int64_t>(v.payload_);
  return fromCurrency(v.toDouble()).toCurrencyScaled();
}

double Variant::toCurrency() const { return static_cast<double>(toCurrencyScaled()) / kCurrencyScale; }

QByteArray Variant::toAnsiString() const {
  const Variant& v = resolved();
  if (v.baseType() == varString && !v.isArray()) return std::get<QByteArray>(v.payload_);
  return v.toString().toUtf8();
}

std::int32_t Variant::errorCode() const {
  const Variant& v = resolved();
  // Compares the resolved value's full type code, so an array of Error is refused.
  if (v.type() != varError) failConversion(varError);
  return static_cast<std::int32_t>(std::get<std::int64_t>(v.payload_));
}

std::shared_ptr<void> Variant::toInterface() const {
  const Variant& v = resolved();
  if (v.type() != varDispatch && v.type() != varUnknown) failConversion(varUnknown);
  return std::get<std::shared_ptr<void>>(v.payload_);
}

// Converting to the same type returns a copy of the resolved value. Empty and Null as targets
// always succeed. Otherwise a Null or array source throws.
Variant Variant::asType(VarType type) const {
  const VarType to = type & varTypeMask;
  const Variant& v = resolved();
  if (v.type() == to) return v;
  if (to == varEmpty) return Empty();
  if (to == varNull) return Null();
  if (v.isNull() || v.isArray()) v.failConversion(to);
  auto checkedInteger = [&](std::int64_t low, std::int64_t high) {
    const std::int64_t value = v.toInt64();
    // Range check for the narrow integer kinds: 300 converted to Byte throws instead of wrapping.
    if (value < low || value > high) v.failConversion(to);
    return value;
  };
  switch (to) {
    case varShortInt:
      return fromShortInt(static_cast<std::int8_t>(checkedInteger(INT8_MIN, INT8_MAX)));
    case varSmallint:
      return fromSmallint(static_cast<std::int16_t>(checkedInteger(INT16_MIN, INT16_MAX)));
    case varInteger:
      return fromInteger(v.toInt());
    case varInt64:
      return fromInt64(v.toInt64());
    case varByte:
      return fromByte(static_cast<std::uint8_t>(checkedInteger(0, UINT8_MAX)));
    case varWord:
      return fromWord(static_cast<std::uint16_t>(checkedInteger(0, UINT16_MAX)));
    case varLongWord:
      return fromLongWord(static_cast<std::uint32_t>(checkedInteger(0, UINT32_MAX)));
    case varUInt64: {
      if (v.baseType() == varUInt64) return v;
      // Other sources pass through toInt64, so they are limited to 0..INT64_MAX. A UInt64 source
      // was already returned whole above.
      return fromUInt64(static_cast<std::uint64_t>(checkedInteger(0, INT64_MAX)));
    }
    case varSingle:
      return fromSingle(static_cast<float>(v.toDouble()));
    case varDouble:
      return fromDouble(v.toDouble());
    case varCurrency:
      return fromCurrencyScaled(v.toCurrencyScaled());
    case varDate:
      return fromDate(v.toDateTime());
    case varBoolean:
      return fromBoolean(v.toBool());
    case varUString:
      return fromString(v.toString());
    case varOleStr:
      return fromOleStr(v.toString());
    case varString:
      return fromAnsiString(v.toAnsiString());
    case varVariant:
      // Returns the resolved value unchanged, which drops any ByRef wrapper.
      return v;
    default:
      v.failConversion(to);
  }
}

std::size_t Variant::arrayLength() const {
  const Variant& v = resolved();
  if (!v.isArray()) v.failConversion(varArray | varVariant);
  return v.elements_.size();
}

const Variant& Variant::at(std::size_t index) const {
  const Variant& v = resolved();
  // arrayLength repeats the resolve and throws for a value that is not an array, before the bounds
  // test.
  if (index >= arrayLength()) {
    throw std::out_of_range(QStringLiteral("Índice %1 fora do array de %2 elementos")
                                .arg(index)
                                .arg(v.elements_.size())
                                .toStdString());
  }
  return v.elements_[index];
}

void Variant::setAt(std::size_t index, const Variant& value) {
  // Called only for its checks, so setAt throws before changing anything.
  at(index);  // array and bounds checks
  Variant& v = resolved();
  // A typed array converts the new element to its element type, so a value that does not fit
  // throws and the old element stays.
  v.elements_[index] = v.baseType() == varVariant ? value : value.asType(v.baseType());
}

Variant& Variant::target() {
  if (!(type_ & varByRef)) failConversion(varByRef | varVariant);
  return *target_;
}

const Variant& Variant::target() const {
  if (!(type_ & varByRef)) failConversion(varByRef | varVariant);
  return *target_;
}

bool operator==(const Variant& a, const Variant& b) {
  const Variant& left = a.resolved();
  const Variant& right = b.resolved();
  // Compares the resolved values by exact type code and payload, so Integer 1 and Int64 1 are not
  // equal.
  return left.type_ == right.type_ && left.payload_ == right.payload_ && left.elements_ == right.elements_;
}

bool VarIsNull(const Variant& value) { return value.isNull(); }
bool VarIsEmpty(const Variant& value) { return value.isEmpty(); }
bool VarIsArray(const Variant& value) { return value.isArray(); }

QString VarToStr(const Variant& value) { return VarToStrDef(value, QString()); }

QString VarToStrDef(const Variant& value, const QString& fallback) {
  // Null and Empty both give the fallback. Any other value converts through toString, which can
  // still throw, for example for an array.
  return value.isNull() || value.isEmpty() ? fallback : value.toString();
}

}  // namespace sys
