#pragma once
// A dynamically typed value with the classic variant type tags, used where a field
// value, a parameter or a report expression can be of any type. A value type: copies
// are independent, except that a by-reference variant shares its target.
#include "platform/sys/DateTime.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace sys {

enum VarType : std::uint16_t {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,  // int16
  varInteger = 0x0003,   // int32
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,  // int64 scaled by 10000
  varDate = 0x0007,
  varOleStr = 0x0008,
  varDispatch = 0x0009,
  varError = 0x000A,
  varBoolean = 0x000B,
  varVariant = 0x000C,  // only as an array's element type
  varUnknown = 0x000D,
  varShortInt = 0x0010,  // int8
  varByte = 0x0011,
  varWord = 0x0012,
  varLongWord = 0x0013,
  varInt64 = 0x0014,
  varUInt64 = 0x0015,
  varString = 0x0100,   // 8-bit text
  varUString = 0x0102,  // Unicode text
  varTypeMask = 0x0FFF,
  varArray = 0x2000,
  varByRef = 0x4000,
};

constexpr VarType operator|(VarType a, VarType b) {
  return static_cast<VarType>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr VarType operator&(VarType a, VarType b) {
  return static_cast<VarType>(static_cast<std::uint16_t>(a) & static_cast<std::uint16_t>(b));
}

// "Integer", "Double", "Array of Variant", "Integer ByRef"...: for messages.
QString VarTypeAsText(VarType type);

class Variant {
 public:
  Variant() = default;  // varEmpty

  static Variant Empty() { return Variant(); }
  static Variant Null();
  static Variant fromShortInt(std::int8_t value);
  static Variant fromSmallint(std::int16_t value);
  static Variant fromInteger(std::int32_t value);
  static Variant fromInt64(std::int64_t value);
  static Variant fromByte(std::uint8_t value);
  static Variant fromWord(std::uint16_t value);
  static Variant fromLongWord(std::uint32_t value);
  static Variant fromUInt64(std::uint64_t value);
  static Variant fromSingle(float value);
  static Variant fromDouble(double value);
  // Rounded half away from zero to 4 decimals; throws EConvertError when out of range.
  static Variant fromCurrency(double value);
  static Variant fromCurrencyScaled(std::int64_t scaledBy10000);
  static Variant fromDate(TDateTime value);
  static Variant fromBoolean(bool value);
  static Variant fromString(const QString& value);  // varUString
  static Variant fromOleStr(const QString& value);  // varOleStr
  // varString: 8-bit text, read back as UTF-8 when converted to a QString.
  static Variant fromAnsiString(const QByteArray& value);
  static Variant fromError(std::int32_t code);
  // Opaque interface handles, carried along but not convertible.
  static Variant fromDispatch(std::shared_ptr<void> object);
  static Variant fromUnknown(std::shared_ptr<void> object);
  // varArray | elementType. Elements are converted to elementType unless it is varVariant.
  static Variant array(std::vector<Variant> elements, VarType elementType = varVariant);
  // varByRef | the target's type. Reads and writes go to the shared target.
  static Variant byRef(std::shared_ptr<Variant> target);

  VarType type() const;  // tag with the array/by-reference flags
  VarType baseType() const { return type() & varTypeMask; }
  bool isEmpty() const { return baseType() == varEmpty && !isArray(); }
  bool isNull() const { return baseType() == varNull && !isArray(); }
  bool isArray() const { return (type() & varArray) != 0; }
  bool isByRef() const { return (type() & varByRef) != 0; }

  // Conversions. Empty reads as 0 / "" / false; Null and non-convertible types throw
  // EConvertError. Text is read with the module format settings, numbers become text
  // like FloatToStr and dates like DateTimeToStr. Booleans read as 1/0 and as
  // "True"/"False". Fractions become integers by rounding half to even.
  double toDouble() const;
  std::int32_t toInt() const;
  std::int64_t toInt64() const;
  QString toString() const;
  TDateTime toDateTime() const;
  bool toBool() const;
  double toCurrency() const;
  std::int64_t toCurrencyScaled() const;
  QByteArray toAnsiString() const;            // text as UTF-8 bytes
  std::int32_t errorCode() const;             // varError only
  std::shared_ptr<void> toInterface() const;  // varDispatch / varUnknown only

  // The same value re-tagged as another base type (varEmpty and varNull included).
  Variant asType(VarType type) const;

  // Arrays (throw EConvertError on a non-array, std::out_of_range on a bad index).
  std::size_t arrayLength() const;
  const Variant& at(std::size_t index) const;
  void setAt(std::size_t index, const Variant& value);  // converted to the element type

  // By reference: the shared target (throws EConvertError when not by reference).
  Variant& target();
  const Variant& target() const;

  // Same tag and same payload; arrays compare element-wise, by-reference values
  // through their targets.
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  using Payload = std::variant<std::monostate, std::int64_t, std::uint64_t, float, double, bool, QString,
                               QByteArray, std::shared_ptr<void>>;
  Variant(VarType type, Payload payload);

  // Self, or the target when by reference.
  const Variant& resolved() const;
  Variant& resolved();
  [[noreturn]] void failConversion(VarType to) const;

  VarType type_ = varEmpty;
  Payload payload_;
  std::vector<Variant> elements_;    // varArray
  std::shared_ptr<Variant> target_;  // varByRef
};

bool VarIsNull(const Variant& value);
bool VarIsEmpty(const Variant& value);
bool VarIsArray(const Variant& value);
// Text of the value, "" for Null and Empty.
QString VarToStr(const Variant& value);
QString VarToStrDef(const Variant& value, const QString& fallback);

}  // namespace sys
