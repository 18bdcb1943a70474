// Text-to-value conversions.
#include "platform/sys/ConvertError.h"
#include "platform/sys/Format.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>

namespace sys {

namespace {

// Only the ten ASCII digits count, so other Unicode digits make a text fail to parse.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// An empty view is not all digits, which is how callers reject an empty field, a lone sign or an
// empty milliseconds part.
bool allDigits(QStringView text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    if (!isAsciiDigit(c)) return false;
  }
  return true;
}

// Surrounding whitespace is ignored and one optional sign is allowed; any other character, or an
// overflow, gives nullopt instead of a wrapped value.
std::optional<std::int64_t> parseInt64(const QString& text) {
  const QString trimmed = text.trimmed();
  QStringView digits(trimmed);
  bool negative = false;
  if (!digits.isEmpty() && (digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-'))) {
    negative = digits.front() == QLatin1Char('-');
    digits = digits.mid(1);
  }
  if (!allDigits(digits)) return std::nullopt;
  // Accumulate towards the negative side, which holds one more value.
  std::int64_t value = 0;
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  for (const QChar c : digits) {
    const int digit = c.unicode() - '0';
    // Refuses before value * 10 - digit would drop below kMin: dividing a negative number rounds
    // towards zero, which gives exactly the smallest value that still fits. E.g. after
    // 922337203685477580 a digit 8 passes and gives kMin itself, while a 9 is refused.
    if (value < (kMin + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (negative) return value;
  // kMin has no positive counterpart, so "9223372036854775808" parses only with a minus sign.
  if (value == kMin) return std::nullopt;
  return -value;
}

// The number is written with the settings' decimal separator and no grouping; e.g. with ',' the
// text "-1,5e3" is copied as "-1.5e3" and gives -1500.
std::optional<double> parseFloat(const QString& text, const TFormatSettings& settings) {
  const QString trimmed = text.trimmed();
  // Checked here rather than by from_chars so that only this grammar passes:
  // [sign] digits [separator digits] [e [sign] digits].
  std::string ascii;
  qsizetype i = 0;
  const qsizetype size = trimmed.size();
  if (i < size && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-'))) {
    // Only a minus is copied, since std::from_chars does not accept a leading plus.
    if (trimmed[i] == QLatin1Char('-')) ascii += '-';
    ++i;
  }
  int mantissaDigits = 0;
  while (i < size && isAsciiDigit(trimmed[i])) {
    ascii += static_cast<char>(trimmed[i++].unicode());
    ++mantissaDigits;
  }
  if (i < size && trimmed[i] == settings.DecimalSeparator) {
    ascii += '.';
    ++i;
    while (i < size && isAsciiDigit(trimmed[i])) {
      ascii += static_cast<char>(trimmed[i++].unicode());
      ++mantissaDigits;
    }
  }
  // At least one digit is needed on either side of the separator, so ",5" passes but a lone
  // separator or sign does not.
  if (mantissaDigits == 0) return std::nullopt;
  // The exponent letter may be either case and needs at least one digit after its optional sign.
  if (i < size && trimmed[i].toLower() == QLatin1Char('e')) {
    ascii += 'e';
    ++i;
    if (i < size && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-'))) {
      ascii += static_cast<char>(trimmed[i++].unicode());
    }
    int exponentDigits = 0;
    while (i < size && isAsciiDigit(trimmed[i])) {
      ascii += static_cast<char>(trimmed[i++].unicode());
      ++exponentDigits;
    }
    if (exponentDigits == 0) return std::nullopt;
  }
  // Anything left over, such as a second separator or trailing letters, rejects the whole text.
  if (i != size) return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // from_chars reports overflow, e.g. "1e400", as out of range, so such text gives nullopt rather
  // than infinity.
  if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size()) return std::nullopt;
  return value;
}

// Day, month and year positions as the short date format orders them.
struct DateOrder {
  int day = 0, month = 1, year = 2;
};

// Ranks the first 'd', 'm' and 'y' of the lowercased format by position; "yyyy-mm-dd" gives year
// 0, month 1, day 2. A format lacking any of them falls back to day, month, year.
DateOrder dateOrder(const QString& shortDateFormat) {
  const QString lower = shortDateFormat.toLower();
  std::array<std::pair<qsizetype, char>, 3> found = {{{lower.indexOf(QLatin1Char('d')), 'd'},
                                                      {lower.indexOf(QLatin1Char('m')), 'm'},
                                                      {lower.indexOf(QLatin1Char('y')), 'y'}}};
  for (const auto& [position, letter] : found) {
    if (position < 0) return {};
  }
  std::sort(found.begin(), found.end());
  DateOrder order;
  for (int i = 0; i < 3; ++i) {
    (found[i].second == 'd' ? order.day : found[i].second == 'm' ? order.month : order.year) = i;
  }
  return order;
}

// Accepts two or three all-digit parts split on the settings' date separator and placed by the
// short date format; the result is midnight of that day.
std::optional<TDateTime> parseDate(const QString& text, const TFormatSettings& settings) {
  const QStringList parts = text.trimmed().split(settings.DateSeparator);
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
  for (const QString& part : parts) {
    if (!allDigits(part) || part.size() > 4) return std::nullopt;
  }
  const DateOrder order = dateOrder(settings.ShortDateFormat);
  int day = 0, month = 0, year = 0;
  if (parts.size() == 2) {
    // Day and month only: the current year, keeping day and month in format order.
    const bool dayFirst = order.day < order.month;
    day = parts[dayFirst ? 0 : 1].toInt();
    month = parts[dayFirst ? 1 : 0].toInt();
    if (parts[dayFirst ? 0 : 1].size() > 2 || parts[dayFirst ? 1 : 0].size() > 2) return std::nullopt;
    year = DecodeDate(Date()).year;
  } else {
    const QString& yearText = parts[order.year];
    if (parts[order.day].size() > 2 || parts[order.month].size() > 2) return std::nullopt;
    // A three-digit year is refused; four digits are taken as written.
    if (yearText.size() == 3) return std::nullopt;
    day = parts[order.day].toInt();
    month = parts[order.month].toInt();
    year = yearText.toInt();
    // Two-digit years pivot at 50: "49" becomes 2049, "50" becomes 1950, and "7" becomes 2007.
    if (yearText.size() <= 2) year += year < 50 ? 2000 : 1900;
  }
  // Impossible dates such as 31/02, or year 0 from "0000", give nullopt here rather than the
  // exception EncodeDate would raise.
  if (!IsValidDate(year, month, day)) return std::nullopt;
  return EncodeDate(year, month, day);
}

// Reads hours, minutes and optional seconds with a fraction, and returns a fraction of a day; it
// does not trim, and parseDateTime passes it trimmed text.
std::optional<TDateTime> parseTime(const QString& text, const TFormatSettings& settings) {
  const QStringList parts = text.split(settings.TimeSeparator);
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  QString secondsText = parts.size() == 3 ? parts[2] : QStringLiteral("0");
  QString msecText = QStringLiteral("0");
  // The fraction always follows '.', whatever the decimal separator, and is padded on the right to
  // milliseconds: "7.05" is 7 s 50 ms.
  const qsizetype point = secondsText.indexOf(QLatin1Char('.'));
  if (point >= 0) {
    msecText = secondsText.mid(point + 1);
    secondsText = secondsText.left(point);
    if (msecText.size() > 3) return std::nullopt;
    msecText = msecText.leftJustified(3, QLatin1Char('0'));  // ".5" = 500 ms
  }
  for (const QString& part : {parts[0], parts[1], secondsText, msecText}) {
    if (!allDigits(part)) return std::nullopt;
  }
  // Each field is one or two digits, so "7:5" is 07:05 while "007:00" is refused; the value ranges
  // are left to IsValidTime.
  if (parts[0].size() > 2 || parts[1].size() > 2 || secondsText.size() > 2) return std::nullopt;
  const int hour = parts[0].toInt(), minute = parts[1].toInt(), second = secondsText.toInt();
  const int msec = msecText.toInt();
  if (!IsValidTime(hour, minute, second, msec)) return std::nullopt;
  return EncodeTime(hour, minute, second, msec);
}

// Without a space, text with the time separator but no date separator is a time alone on day zero;
// otherwise a date. With a space, the part before the first one is the date and the rest the time,
// and both must parse.
std::optional<TDateTime> parseDateTime(const QString& text, const TFormatSettings& settings) {
  const QString trimmed = text.trimmed();
  const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
  if (space < 0) {
    if (trimmed.contains(settings.TimeSeparator) && !trimmed.contains(settings.DateSeparator)) {
      return parseTime(trimmed, settings);
    }
    return parseDate(trimmed, settings);
  }
  const std::optional<TDateTime> date = parseDate(trimmed.left(space), settings);
  const std::optional<TDateTime> time = parseTime(trimmed.mid(space + 1).trimmed(), settings);
  if (!date || !time) return std::nullopt;
  return *date + *time;
}

// Turns a failed Try result into EConvertError quoting the untrimmed text followed by the
// description in what.
template <typename T>
T valueOrThrow(const std::optional<T>& value, const QString& text, const char* what) {
  if (!value) throw EConvertError(QStringLiteral("'%1' não é %2").arg(text, QString::fromUtf8(what)));
  return *value;
}

}  // namespace

std::optional<std::int64_t> TryStrToInt64(const QString& text) { return parseInt64(text); }

// Parsing as 64-bit first lets a value such as "2147483648" be refused instead of wrapping.
std::optional<std::int32_t> TryStrToInt(const QString& text) {
  const std::optional<std::int64_t> value = parseInt64(text);
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*value);
}

std::optional<double> TryStrToFloat(const QString& text) { return parseFloat(text, FormatSettings()); }
std::optional<double> TryStrToFloat(const QString& text, const TFormatSettings& settings) {
  return parseFloat(text, settings);
}

std::optional<TDateTime> TryStrToDate(const QString& text) { return parseDate(text, FormatSettings()); }
std::optional<TDateTime> TryStrToDate(const QString& text, const TFormatSettings& settings) {
  return parseDate(text, settings);
}

std::optional<TDateTime> TryStrToDateTime(const QString& text) {
  return parseDateTime(text, FormatSettings());
}
std::optional<TDateTime> TryStrToDateTime(const QString& text, const TFormatSettings& settings) {
  return parseDateTime(text, settings);
}

std::int32_t StrToInt(const QString& text) {
  return valueOrThrow(TryStrToInt(text), text, "um número inteiro válido");
}

std::int64_t StrToInt64(const QString& text) {
  return valueOrThrow(TryStrToInt64(text), text, "um número inteiro válido");
}

double StrToFloat(const QString& text) { return StrToFloat(text, FormatSettings()); }
double StrToFloat(const QString& text, const TFormatSettings& settings) {
  return valueOrThrow(TryStrToFloat(text, settings), text, "um número válido");
}

TDateTime StrToDate(const QString& text) { return StrToDate(text, FormatSettings()); }
TDateTime StrToDate(const QString& text, const TFormatSettings& settings) {
  return valueOrThrow(TryStrToDate(text, settings), text, "uma data válida");
}

TDateTime StrToDateTime(const QString& text) { return StrToDateTime(text, FormatSettings()); }
TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings) {
  return valueOrThrow(TryStrToDateTime(text, settings), text, "uma data e hora válida");
}

}  // namespace sys
