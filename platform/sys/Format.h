#pragma once
// Number and date formatting with mask strings, and text-to-value conversions.
// Every function without a TFormatSettings argument uses FormatSettings().
#include "platform/sys/DateTime.h"
#include "platform/sys/FormatSettings.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace sys {

// Mask syntax: '0' digit (always shown), '#' digit (shown when significant), first
// '.' = decimal point, ',' before the point = thousands grouping on, text in '...'
// or "..." and any other character copied as is, up to three sections
// "positive;negative;zero" (the negative section is written without the sign; the
// zero section applies when the rounded value is zero). Rounds half away from zero
// on the decimal text of the value (shortest round-trip text, cut to 15 significant
// digits so sums carry no binary noise), so 2.675 with two decimals gives "2,68".
// No scientific notation: 'E+'/'E-' are copied as literal text.
// An empty mask gives FloatToStr.
QString FormatFloat(const QString& mask, double value);
QString FormatFloat(const QString& mask, double value, const TFormatSettings& settings);
// A FormatFloat mask split into its sections at each ';' outside quotes (positive,
// negative, zero; further ones mean nothing).
QStringList FormatFloatSections(const QString& mask);

// Fixed decimals, no thousands grouping: FormatFloatFixed(-1.005, 2) = "-1,01".
QString FormatFloatFixed(double value, int decimals);
QString FormatFloatFixed(double value, int decimals, const TFormatSettings& settings);

// Shortest text for the value (at most 15 significant digits), no grouping:
// 1.5 -> "1,5", 2 -> "2", 1e20 -> "1E20".
QString FloatToStr(double value);
QString FloatToStr(double value, const TFormatSettings& settings);

QString IntToStr(std::int64_t value);

// Tokens: d dd ddd dddd ddddd(short date) dddddd(long date), m mm mmm mmmm,
// yy yyyy, h hh, n nn, s ss, z zzz, t(short time) tt(long time), c(date + time
// when not midnight), am/pm a/p ampm, '/' = date separator, ':' = time separator,
// '...' "..." literals. m/mm right after an h/hh token mean minutes.
QString FormatDateTime(const QString& mask, TDateTime value);
QString FormatDateTime(const QString& mask, TDateTime value, const TFormatSettings& settings);

QString DateToStr(TDateTime value);  // short date format
QString DateToStr(TDateTime value, const TFormatSettings& settings);
QString TimeToStr(TDateTime value);  // long time format
QString TimeToStr(TDateTime value, const TFormatSettings& settings);
// Date, then " hh:nn:ss" (long time format) only when the time is not midnight.
QString DateTimeToStr(TDateTime value);
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings);

// Conversions from text. Leading/trailing whitespace is ignored; failures throw
// EConvertError naming the text.
std::int32_t StrToInt(const QString& text);
std::int64_t StrToInt64(const QString& text);
// Optional sign, digits, the decimal separator, optional exponent (1,5E3). Thousands
// separators are rejected; '.' is accepted only when it is the decimal separator.
double StrToFloat(const QString& text);
double StrToFloat(const QString& text, const TFormatSettings& settings);
// d/m/y with the date separator; a 1-2 digit year means 20yy below 50, else 19yy;
// no year means the current year.
TDateTime StrToDate(const QString& text);
TDateTime StrToDate(const QString& text, const TFormatSettings& settings);
// A date, optionally followed by whitespace and h:n[:s[.zzz]]; or a time alone.
TDateTime StrToDateTime(const QString& text);
TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings);

std::optional<std::int32_t> TryStrToInt(const QString& text);
std::optional<std::int64_t> TryStrToInt64(const QString& text);
std::optional<double> TryStrToFloat(const QString& text);
std::optional<double> TryStrToFloat(const QString& text, const TFormatSettings& settings);
std::optional<TDateTime> TryStrToDate(const QString& text);
std::optional<TDateTime> TryStrToDate(const QString& text, const TFormatSettings& settings);
std::optional<TDateTime> TryStrToDateTime(const QString& text);
std::optional<TDateTime> TryStrToDateTime(const QString& text, const TFormatSettings& settings);

}  // namespace sys
