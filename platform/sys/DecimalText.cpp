/*
 * Turns doubles and integers into DecimalDigits and renders them as fixed or general text.
 * toDecimalDigits takes the shortest round-trip digits from std::to_chars, or an integer's decimal
 * text, and trims zeros; all rounding happens in keepDigits on the digit string itself, so no
 * binary arithmetic adds noise. roundToDecimals followed by toFixed yields fixed-point digits, and
 * formatGeneral chooses between fixed and exponent notation.
 */
#include "platform/sys/DecimalText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace sys::detail {

namespace {

// Trailing zeros go without touching the exponent, leading ones lower it: "00120" with exponent 3,
// i.e. 1.2, becomes "12" with exponent 1. All zeros give the canonical zero, no digits and
// exponent 0.
void trimZeros(DecimalDigits& number) {
  const auto last = number.digits.find_last_not_of('0');
  if (last == std::string::npos) {
    number.digits.clear();
    number.exponent = 0;
    return;
  }
  number.digits.erase(last + 1);
  const auto first = number.digits.find_first_not_of('0');
  number.digits.erase(0, first);
  number.exponent -= static_cast<int>(first);
}

// Keeps the first `count` digits, rounding half away from zero on the next one.
void keepDigits(DecimalDigits& number, int count) {
  if (count >= static_cast<int>(number.digits.size())) return;
  // When even the first digit lies past the kept places, e.g. 0.0004 kept to two decimals, the
  // result is zero.
  if (count < 0) {
    number.digits.clear();
    number.exponent = 0;
    return;
  }
  const bool roundUp = number.digits[count] >= '5';
  number.digits.erase(count);
  // A carry can run through nines off the front: "9995" with exponent 3 kept to 3 becomes "000",
  // then gains a leading '1' and exponent 4, turning 999.5 into 1000.
  if (roundUp) {
    int i = count - 1;
    while (i >= 0 && number.digits[i] == '9') number.digits[i--] = '0';
    if (i >= 0) {
      ++number.digits[i];
    } else {
      number.digits.insert(number.digits.begin(), '1');
      ++number.exponent;
    }
  }
  // Rounding can leave trailing zeros, such as that "1000", which are trimmed to "1".
  trimZeros(number);
}

// True when 0.digits e exponent parses as a double; from_chars reports an error when it is out of
// range.
bool readsBack(const DecimalDigits& number) {
  const std::string text = "0." + number.digits + "e" + std::to_string(number.exponent);
  double value = 0;
  return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

DecimalDigits fromIntegerText(std::string text, bool negative) {
  DecimalDigits number;
  number.negative = negative;
  // An integer's text length is its exponent: "1200" becomes "12" with exponent 4 after trimming.
  number.exponent = static_cast<int>(text.size());
  number.digits = std::move(text);
  trimZeros(number);
  return number;
}

}  // namespace

DecimalDigits toDecimalDigits(double value, int maxSignificant) {
  if (!std::isfinite(value)) throw std::invalid_argument("toDecimalDigits: value is not finite");
  DecimalDigits number;
  number.negative = std::signbit(value);
  // Zero, including -0.0, has no digits; negative still follows the sign bit, though formatGeneral
  // prints plain "0".
  if (value == 0) return number;
  // Shortest round-trip text in scientific form: "d.ddde+xx".
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                    std::chars_format::scientific);
  const std::string text(buffer.data(), result.ptr);
  const auto e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') number.digits.push_back(text[i]);
  }
  // to_chars writes d.ddd, one place above the 0.ddd form, hence +1: 123.45 prints as 1.2345e+02
  // and gets exponent 3.
  number.exponent = std::atoi(text.c_str() + e + 1) + 1;
  trimZeros(number);
  const DecimalDigits all = number;
  keepDigits(number, maxSignificant);
  // Near the largest double the shortened digits round past it and would not read back
  // as a number: keep them all there.
  if (number.exponent > std::numeric_limits<double>::max_exponent10 && !readsBack(number)) return all;
  return number;
}

DecimalDigits toDecimalDigits(std::int64_t value) {
  const bool negative = value < 0;
  // Through unsigned so the most negative value has a magnitude.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : value;
  return fromIntegerText(std::to_string(magnitude), negative);
}

DecimalDigits toDecimalDigits(std::uint64_t value) { return fromIntegerText(std::to_string(value), false); }

// The count kept is the digits before the point plus decimals: 1.235 (exponent 1) to 2 places
// keeps 3 digits, and the dropped '5' makes 1.24.
DecimalDigits roundToDecimals(DecimalDigits number, int decimals) {
  if (number.isZero()) return number;
  // Digits up to the last decimal place; a leading half still rounds up to one unit.
  keepDigits(number, number.exponent + decimals);
  return number;
}

// Digits past decimals are dropped, not rounded. E.g. 0.05 ("5", exponent -1) to 3 places reads
// positions -1, 0 and 1, giving an empty integer and fraction "050".
FixedText toFixed(const DecimalDigits& number, int decimals) {
  FixedText text;
  const int size = static_cast<int>(number.digits.size());
  auto digitAt = [&](int position) {
    return position >= 0 && position < size ? number.digits[position] : '0';
  };
  for (int i = 0; i < number.exponent; ++i) text.integer.push_back(digitAt(i));
  for (int i = 0; i < decimals; ++i) text.fraction.push_back(digitAt(number.exponent + i));
  return text;
}

QString formatGeneral(const DecimalDigits& number, int precision, const TFormatSettings& settings) {
  if (number.isZero()) return QStringLiteral("0");
  QString out;
  if (number.negative) out += QLatin1Char('-');
  const int size = static_cast<int>(number.digits.size());
  const int leadingExponent = number.exponent - 1;
  // leadingExponent is the power of ten of the first digit; with precision 6, 1234567 becomes
  // 1,234567E6 when ',' is the separator, while 0.00001 stays fixed.
  if (leadingExponent >= precision || leadingExponent < -5) {
    out += QLatin1Char(number.digits[0]);
    if (size > 1) {
      out += settings.DecimalSeparator;
      out += QString::fromLatin1(number.digits.data() + 1, size - 1);
    }
    out += QLatin1Char('E') + QString::number(leadingExponent);
    return out;
  }
  // Fixed form shows exactly the digits there are, size - exponent decimals, and none for 1200
  // ("12", exponent 4).
  const FixedText fixed = toFixed(number, std::max(0, size - number.exponent));
  out += fixed.integer.empty() ? QStringLiteral("0") : QString::fromLatin1(fixed.integer);
  if (!fixed.fraction.empty()) out += settings.DecimalSeparator + QString::fromLatin1(fixed.fraction);
  return out;
}

}  // namespace sys::detail
