/*
 * Checks the tagged Variant type. Each factory sets a tag, and arrays and by-reference cells add
 * flag bits on top of that tag. Conversions to and from text use the module settings, which give a
 * comma decimal and day/month/year dates. A failed conversion, an out-of-range value, or a Null or
 * opaque payload raises EConvertError, whose message names both types. Equality compares the tag
 * as well as the payload.
 */
#include "platform/sys/ConvertError.h"
#include "platform/sys/Format.h"
#include "platform/sys/Variant.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

TEST(VariantTagTest, FactoriesSetTheirTags) {
  struct Case {
    Variant value;
    VarType type;
    const char* name;
  };
  // Every factory yields a plain tag: baseType equals type, neither flag is set, and VarTypeAsText
  // gives the name column. A Unicode string reports 'UnicodeString', while fromAnsiString reports
  // 'String'.
  const Case cases[] = {
      {Variant(), varEmpty, "Empty"},
      {Variant::Null(), varNull, "Null"},
      {Variant::fromShortInt(-5), varShortInt, "ShortInt"},
      {Variant::fromSmallint(-300), varSmallint, "Smallint"},
      {Variant::fromInteger(70000), varInteger, "Integer"},
      {Variant::fromInt64(1LL << 40), varInt64, "Int64"},
      {Variant::fromByte(200), varByte, "Byte"},
      {Variant::fromWord(60000), varWord, "Word"},
      {Variant::fromLongWord(4000000000u), varLongWord, "LongWord"},
      {Variant::fromUInt64(1ULL << 63), varUInt64, "UInt64"},
      {Variant::fromSingle(1.5f), varSingle, "Single"},
      {Variant::fromDouble(2.5), varDouble, "Double"},
      {Variant::fromCurrency(3.25), varCurrency, "Currency"},
      {Variant::fromDate(45000), varDate, "Date"},
      {Variant::fromBoolean(true), varBoolean, "Boolean"},
      {Variant::fromString(QStringLiteral("ã")), varUString, "UnicodeString"},
      {Variant::fromOleStr(QStringLiteral("x")), varOleStr, "OleStr"},
      {Variant::fromAnsiString("x"), varString, "String"},
      {Variant::fromError(-1), varError, "Error"},
      {Variant::fromUnknown(std::make_shared<int>(1)), varUnknown, "Unknown"},
      {Variant::fromDispatch(std::make_shared<int>(1)), varDispatch, "Dispatch"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.type(), c.type) << c.name;
    EXPECT_EQ(c.value.baseType(), c.type) << c.name;
    EXPECT_EQ(VarTypeAsText(c.value.type()), QString::fromLatin1(c.name));
    EXPECT_FALSE(c.value.isArray());
    EXPECT_FALSE(c.value.isByRef());
    EXPECT_EQ(c.value.isNull(), c.type == varNull);
    EXPECT_EQ(c.value.isEmpty(), c.type == varEmpty);
  }
}

TEST(VariantTagTest, ArrayAndByRefFlagsSitOnTheTag) {
  // The element type varDouble is applied when the array is built. So the string "2" becomes the
  // Double 2, read with the comma-decimal settings.
  const Variant list =
      Variant::array({Variant::fromInteger(1), Variant::fromString(QStringLiteral("2"))}, varDouble);
  EXPECT_EQ(list.type(), varArray | varDouble);
  EXPECT_TRUE(list.isArray());
  EXPECT_EQ(list.baseType(), varDouble);
  EXPECT_EQ(VarTypeAsText(list.type()), QStringLiteral("Array of Double"));
  ASSERT_EQ(list.arrayLength(), 2u);
  EXPECT_EQ(list.at(1).type(), varDouble);  // elements take the element type
  EXPECT_DOUBLE_EQ(list.at(1).toDouble(), 2);
  EXPECT_THROW(list.at(2), std::out_of_range);
  // An array as a whole does not convert to a number.
  EXPECT_THROW(list.toDouble(), EConvertError);

  // byRef shares the cell. Writing through target() changes the cell itself, and the reference's
  // tag follows the cell's current type.
  auto cell = std::make_shared<Variant>(Variant::fromInteger(7));
  Variant ref = Variant::byRef(cell);
  EXPECT_EQ(ref.type(), varByRef | varInteger);
  EXPECT_EQ(ref.toInt(), 7);
  ref.target() = Variant::fromString(QStringLiteral("novo"));
  EXPECT_EQ(cell->toString(), QStringLiteral("novo"));
  EXPECT_EQ(ref.type(), varByRef | varUString);
  // target() throws on a value without the by-ref flag.
  EXPECT_THROW(Variant::fromInteger(1).target(), EConvertError);
}

TEST(VariantTagTest, ArraysAreCopiedByValue) {
  // Copying an array copies its elements, so setAt on the original leaves the copy alone. An array
  // built without an element type holds varVariant elements, and each keeps the type stored in it.
  // A typed array converts on setAt and refuses text that does not fit its type.
  Variant original = Variant::array({Variant::fromInteger(1), Variant::fromInteger(2)});
  const Variant copy = original;
  original.setAt(0, Variant::fromString(QStringLiteral("x")));
  EXPECT_EQ(original.at(0).type(), varUString);  // varVariant elements keep their own type
  EXPECT_EQ(copy.at(0), Variant::fromInteger(1));
  Variant integers = Variant::array({Variant::fromInteger(1)}, varInteger);
  EXPECT_THROW(integers.setAt(0, Variant::fromString(QStringLiteral("x"))), EConvertError);
}

TEST(VariantConversionTest, NumbersAndDatesBecomeTextWithTheModuleSettings) {
  struct Case {
    Variant value;
    const char* text;
  };
  // Currency keeps four decimals, so 1234.56789 shows as 1234,5679 and fromCurrencyScaled(1) is
  // one ten-thousandth. A date with a zero time prints without the time. Ansi string bytes are
  // decoded as UTF-8.
  const Case cases[] = {
      {Variant(), ""},
      {Variant::fromInteger(-42), "-42"},
      {Variant::fromUInt64(18446744073709551615ULL), "18446744073709551615"},
      {Variant::fromDouble(1.5), "1,5"},
      {Variant::fromDouble(2), "2"},
      {Variant::fromSingle(1.1f), "1,1"},
      {Variant::fromCurrency(1234.56789), "1234,5679"},
      {Variant::fromCurrency(-2.5), "-2,5"},
      {Variant::fromCurrencyScaled(1), "0,0001"},
      {Variant::fromDate(EncodeDate(2026, 3, 5)), "05/03/2026"},
      {Variant::fromDate(EncodeDateTime(2026, 3, 5, 8, 0, 0)), "05/03/2026 08:00:00"},
      {Variant::fromBoolean(false), "False"},
      {Variant::fromAnsiString(QByteArray("a\xc3\xa7\xc3\xa3o")), "ação"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.toString(), QString::fromUtf8(c.text)) << c.text;
  }
}

TEST(VariantConversionTest, TextIsReadWithTheModuleSettings) {
  // toInt on "1,5" goes through the double 1.5 and rounds it to 2. A dot decimal is refused.
  // toBool accepts 'Verdadeiro', English 'false' and number text, where a non-zero number means
  // true.
  const Variant number = Variant::fromString(QStringLiteral("1,5"));
  EXPECT_DOUBLE_EQ(number.toDouble(), 1.5);
  EXPECT_EQ(number.toInt(), 2);
  EXPECT_EQ(Variant::fromString(QStringLiteral(" 12 ")).toInt(), 12);
  EXPECT_DOUBLE_EQ(Variant::fromString(QStringLiteral("05/03/2026 10:00")).toDateTime(),
                   EncodeDateTime(2026, 3, 5, 10, 0, 0));
  EXPECT_TRUE(Variant::fromString(QStringLiteral("Verdadeiro")).toBool());
  EXPECT_FALSE(Variant::fromString(QStringLiteral("false")).toBool());
  EXPECT_TRUE(Variant::fromString(QStringLiteral("2")).toBool());
  EXPECT_THROW(Variant::fromString(QStringLiteral("1.5")).toDouble(), EConvertError);
  EXPECT_THROW(Variant::fromString(QStringLiteral("talvez")).toBool(), EConvertError);
}

// Integer conversion rounds halves to even, unlike the currency rounding further down.
TEST(VariantConversionTest, NumericConversions) {
  EXPECT_EQ(Variant::fromDouble(2.5).toInt(), 2);  // half to even
  EXPECT_EQ(Variant::fromDouble(3.5).toInt(), 4);
  EXPECT_EQ(Variant::fromDouble(-2.5).toInt(), -2);
  EXPECT_EQ(Variant::fromBoolean(true).toInt(), 1);
  EXPECT_EQ(Variant().toInt(), 0);
  // The scaled form counts ten-thousandths, so 12345 is 1.2345.
  EXPECT_DOUBLE_EQ(Variant::fromCurrencyScaled(12345).toDouble(), 1.2345);
  EXPECT_EQ(Variant::fromCurrency(0.00005).toCurrencyScaled(), 1);  // half away from zero
  // Currency holds 2.675 at four decimals, so scaling it gives exactly 26750.
  EXPECT_EQ(Variant::fromCurrency(2.675).toCurrencyScaled(), 26750);
  EXPECT_EQ(Variant::fromDouble(1.23456).toCurrencyScaled(), 12346);
  // Out-of-range results throw instead of wrapping. 3e9 exceeds a 32-bit int, and 2^63 exceeds the
  // signed 64-bit maximum. A currency of 1e16 is refused when the value is built.
  EXPECT_THROW(Variant::fromDouble(3e9).toInt(), EConvertError);
  EXPECT_THROW(Variant::fromUInt64(1ULL << 63).toInt64(), EConvertError);
  EXPECT_THROW(Variant::fromDouble(1e300).toInt64(), EConvertError);
  EXPECT_THROW(Variant::fromCurrency(1e16), EConvertError);
  EXPECT_DOUBLE_EQ(Variant::fromInteger(45000).toDateTime(), 45000);
}

TEST(VariantConversionTest, NullAndOpaqueValuesDoNotConvert) {
  // Null converts to nothing, not even to text. An error value keeps its code, which is readable
  // only through errorCode.
  const Variant null = Variant::Null();
  EXPECT_THROW(null.toDouble(), EConvertError);
  EXPECT_THROW(null.toInt(), EConvertError);
  EXPECT_THROW(null.toString(), EConvertError);
  EXPECT_THROW(null.toBool(), EConvertError);
  EXPECT_THROW(null.toDateTime(), EConvertError);
  EXPECT_THROW(Variant::fromError(5).toInt(), EConvertError);
  EXPECT_EQ(Variant::fromError(5).errorCode(), 5);
  EXPECT_THROW(Variant::fromUnknown(nullptr).toString(), EConvertError);
  try {
    null.toDouble();
  } catch (const EConvertError& e) {
    // The message names the source type and the target type in parentheses.
    EXPECT_EQ(e.message(),
              QStringLiteral("Não é possível converter um Variant do tipo (Null) para o tipo (Double)"));
  }
  // VarToStr maps Null to an empty string, and VarToStrDef maps it to the given default.
  EXPECT_EQ(VarToStr(null), QString());
  EXPECT_EQ(VarToStrDef(null, QStringLiteral("-")), QStringLiteral("-"));
  EXPECT_EQ(VarToStr(Variant::fromInteger(3)), QStringLiteral("3"));
}

TEST(VariantConversionTest, AsTypeRetagsWithRangeChecks) {
  // asType converts with range checks. Byte takes 0 to 255, so 300 fails, and Word refuses -1.
  // Text is parsed with the module settings, and any value may become Null, but Null converts to
  // nothing else.
  EXPECT_EQ(Variant::fromString(QStringLiteral("200")).asType(varByte), Variant::fromByte(200));
  EXPECT_THROW(Variant::fromInteger(300).asType(varByte), EConvertError);
  EXPECT_THROW(Variant::fromInteger(-1).asType(varWord), EConvertError);
  EXPECT_EQ(Variant::fromDouble(1.5).asType(varUString), Variant::fromString(QStringLiteral("1,5")));
  EXPECT_EQ(Variant::fromInteger(1).asType(varNull), Variant::Null());
  EXPECT_EQ(Variant::fromString(QStringLiteral("05/03/2026")).asType(varDate).toDateTime(),
            EncodeDate(2026, 3, 5));
  EXPECT_THROW(Variant::Null().asType(varInteger), EConvertError);
}

TEST(VariantEqualityTest, ComparesTagAndPayload) {
  // Equality needs the same tag as well: Integer 1 differs from Int64 1, Double 1 differs from
  // Date 1, and Null differs from Empty.
  EXPECT_EQ(Variant::fromInteger(1), Variant::fromInteger(1));
  EXPECT_NE(Variant::fromInteger(1), Variant::fromInt64(1));
  EXPECT_NE(Variant::fromDouble(1), Variant::fromDate(1));
  EXPECT_EQ(Variant::Null(), Variant::Null());
  EXPECT_NE(Variant::Null(), Variant());
}

}  // namespace
}  // namespace sys
