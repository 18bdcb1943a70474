/*
 * Turns a long double into the fixed-point text of a number box and reads such text back.
 * FormatFixed takes the value's first 18 significant digits and decimal exponent from printf's
 * scientific form. It lays them out as one string of integer and fraction digits around the units'
 * place, rounds that string by hand at the wanted decimals, and joins the parts with the settings'
 * separators. Values of 10^18 and above take the scientific form instead. ReadValue keeps only the
 * digits and the first decimal separator and parses them with std::from_chars.
 */
#include "forms/NumEditText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace numedit {

namespace {

constexpr int kSignificantDigits = 18;

// |value| = 0.d1d2...d18 x 10^exponent, the digits rounded to 18 significant ones.
struct Significand {
  std::string digits;  // 18 digits, the first one not zero unless the value is zero
  int exponent = 0;
};

Significand significandOf(long double magnitude) {
  char buffer[64];
  // Precision 17 after the point gives 18 significant digits, rounded by the C library; for
  // example, 1234.5678 prints as 1.23456780000000000e+03.
  std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, magnitude);
  // "d.ddd...e+XX"; the point may be a comma under some C locales, so take digits only.
  Significand result;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') result.digits += *p;
  }
  int exponent = 0;
  // std::from_chars accepts no leading '+', so it is skipped; a '-' is left for the parse.
  if (*p == 'e') std::from_chars(p + (p[1] == '+' ? 2 : 1), buffer + sizeof buffer, exponent);
  // printf's exponent is for the d.ddd form, and the struct uses 0.ddd, one place higher:
  // 1.2345678e+03 becomes exponent 4.
  result.exponent = exponent + 1;
  return result;
}

QString grouped(const std::string& integer, QChar separator) {
  QString text;
  const int size = static_cast<int>(integer.size());
  for (int i = 0; i < size; ++i) {
    // A separator goes before each digit that has a multiple of 3 digits after it: "1234567" with
    // a comma separator gives "1,234,567".
    if (i > 0 && (size - i) % 3 == 0) text += separator;
    text += QLatin1Char(integer[i]);
  }
  return text;
}

QString scientific(const Significand& number, bool negative, const sys::TFormatSettings& settings) {
  QString text = negative ? QStringLiteral("-") : QString();
  text += QLatin1Char(number.digits[0]);
  text += settings.DecimalSeparator;
  text += QString::fromLatin1(number.digits.substr(1).c_str());
  text += QStringLiteral("E+%1").arg(number.exponent - 1);
  return text;
}

}  // namespace

QString FormatFixed(long double value, int decimals, bool grouping, const sys::TFormatSettings& settings) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  const bool negative = std::signbit(value);
  Significand number = significandOf(std::fabs(value));
  // Zero prints as all zeros with exponent 1; here it becomes no digits at exponent 0, so the
  // layout below writes it as "0" plus zero decimals.
  if (number.digits.find_first_not_of('0') == std::string::npos) number = {std::string(), 0};
  // An exponent of 19 or more means 10^18 or more: 1e18 is 0.1 x 10^19.
  if (!number.digits.empty() && number.exponent > kSignificantDigits) {
    return scientific(number, negative, settings);
  }

  // Digits of the value from the units' place on: integer digits, then decimals.
  std::string all;
  // For 1234.5678, all is "1234" and the fraction is the digits from index 4 on. For 0.000123
  // (exponent -3) there are no integer digits, and the fraction is "000" followed by the 18
  // digits.
  if (number.exponent > 0) {
    all = number.digits.substr(0, std::min<std::size_t>(number.digits.size(), number.exponent));
    all.resize(number.exponent, '0');
  }
  const int integerSize = static_cast<int>(all.size());
  std::string fraction;
  if (number.exponent < 0) fraction.assign(-number.exponent, '0');
  if (number.exponent < static_cast<int>(number.digits.size())) {
    fraction += number.digits.substr(std::max(0, number.exponent));
  }
  all += fraction;
  // Round half away from zero at `decimals` places.
  const std::size_t kept = integerSize + decimals;
  // With 2 decimals, 1234.5678 keeps "123456" and looks at the '7', so the result rounds up to
  // "123457".
  const bool roundUp = kept < all.size() && all[kept] >= '5';
  all.resize(kept, '0');
  if (roundUp) {
    int i = static_cast<int>(kept) - 1;
    // A carry through nines turns them to zeros, and a carry past the first digit adds a leading
    // 1: 9.996 at 2 decimals turns "999" into "1000", which gives the integer part "10".
    for (; i >= 0 && all[i] == '9'; --i) all[i] = '0';
    if (i >= 0) {
      ++all[i];
    } else {
      all.insert(all.begin(), '1');
    }
  }
  const std::size_t integerDigits = all.size() - decimals;
  std::string integer = all.substr(0, integerDigits);
  const std::size_t first = integer.find_first_not_of('0');
  // Leading zeros are removed, but an integer part that is empty or all zeros becomes "0".
  integer = first == std::string::npos ? std::string("0") : integer.substr(first);
  const std::string decimalsText = all.substr(integerDigits);

  QString text;
  // The sign is written only when a non-zero digit survives rounding: -0.004 at 2 decimals gives
  // "0.00".
  if (negative && all.find_first_not_of('0') != std::string::npos) text += QLatin1Char('-');
  text += grouping ? grouped(integer, settings.ThousandSeparator) : QString::fromLatin1(integer.c_str());
  if (decimals > 0) {
    text += settings.DecimalSeparator;
    text += QString::fromLatin1(decimalsText.c_str());
  }
  return text;
}

long double ReadValue(const QString& text, const sys::TFormatSettings& settings) {
  // The leading "0" gives from_chars a digit even when the text has none or starts with the
  // separator: ",5" with a comma separator reads 0.5.
  std::string digits = "0";
  bool separator = false;
  for (const QChar c : text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      digits += static_cast<char>(c.unicode());
    } else if (c == settings.DecimalSeparator && !separator) {
      digits += '.';
      separator = true;
    }
  }
  long double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits != "0" && text.startsWith(QLatin1Char('-'))) value = -value;
  return value;
}

}  // namespace numedit
