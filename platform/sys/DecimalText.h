#pragma once
// Decimal digits of a double, for formatting without binary noise: the shortest text
// that reads back as the same double, capped at a number of significant digits, and
// rounded half away from zero on those digits. Internal to the formatting code.
#include "platform/sys/FormatSettings.h"

#include <QString>
#include <cstdint>
#include <string>

namespace sys::detail {

// |value| = 0.digits x 10^exponent; digits has no leading or trailing zeros and is
// empty for zero.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
  bool negative = false;

  bool isZero() const { return digits.empty(); }
};

// value must be finite.
DecimalDigits toDecimalDigits(double value, int maxSignificant = 15);
DecimalDigits toDecimalDigits(std::int64_t value);
DecimalDigits toDecimalDigits(std::uint64_t value);

// Rounded half away from zero to `decimals` places (>= 0).
DecimalDigits roundToDecimals(DecimalDigits number, int decimals);

// Digits before the point ("" when below one) and exactly `decimals` digits after it.
struct FixedText {
  std::string integer;
  std::string fraction;
};
FixedText toFixed(const DecimalDigits& number, int decimals);

// General text: fixed notation, or d,dddE[-]x when the value is at least 10^precision
// or below 0.00001. No grouping.
QString formatGeneral(const DecimalDigits& number, int precision, const TFormatSettings& settings);

}  // namespace sys::detail
