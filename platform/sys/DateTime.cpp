/*
 * Converts between calendar fields and the day-count double TDateTime by way of days counted from
 * 1970-01-01: daysFromCivil and civilFromDays go each way and kEpochOffset shifts that count to
 * the module's zero day. Encoding validates its fields and throws EConvertError; decoding first
 * checks that the value lies in the supported span and throws as well. Times are handled as whole
 * milliseconds of the day, so decoding rounds and never rolls into the next day.
 */
#include "platform/sys/DateTime.h"

#include "platform/sys/ConvertError.h"

#include <QDateTime>
#include <cmath>
#include <cstdint>

namespace sys {

namespace {

constexpr std::int64_t kMSecsPerDay = 86'400'000;

// Days from 1970-01-01 for a proleptic Gregorian date (civil-from-days inverse).
std::int64_t daysFromCivil(int year, int month, int day) {
  // Years are counted from March so a leap day falls at a year's end; January 1999 is handled as
  // month index 10 of 1998.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  // Subtracting 399 first makes the division round down for negative years, so y = -1 lands in era
  // -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  // Day within the March-based year: March 1 is 0 and January 1 is 306.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// Undoes daysFromCivil's shifts, finding the year and March-based month, then moves January and
// February back into the following calendar year.
DateParts civilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

// 1899-12-30 counted from 1970-01-01.
const std::int64_t kEpochOffset = daysFromCivil(1899, 12, 30);

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Milliseconds into the day, rounded; a fraction that rounds up to a whole day
// stays on the last millisecond so the day never rolls over.
std::int64_t msecOfDay(TDateTime value) {
  // The fraction lies in [0, 1) for negative values too, as floor rounds down: -0.75 gives 0.25. A
  // fraction of 0.9999999999 rounds to 86,400,000 ms and is held at 86,399,999.
  const double fraction = value - std::floor(value);
  const auto msecs = static_cast<std::int64_t>(std::llround(fraction * kMSecsPerDay));
  return msecs >= kMSecsPerDay ? kMSecsPerDay - 1 : msecs;
}

// Values between 0001-01-01 and 9999-12-31 (inclusive of its last instant).
void checkDecodable(TDateTime value) {
  constexpr double kFirst = -693593.0, kPastLast = 2958466.0;
  // Written as a negated range test so that NaN, which fails every comparison, is refused along
  // with infinities.
  if (!(value >= kFirst && value < kPastLast)) {
    throw EConvertError(QStringLiteral("Valor de data e hora fora do intervalo válido: %1").arg(value));
  }
}

}  // namespace

// Built from local date and time fields, so the value is wall-clock time with no zone offset kept.
TDateTime Now() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  return EncodeDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(),
                        time.msec());
}

TDateTime Date() { return DateOf(Now()); }

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second, int msec) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && msec >= 0 &&
         msec <= 999;
}

TDateTime EncodeDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) {
    throw EConvertError(
        QStringLiteral("Data inválida: %1/%2/%3").arg(twoDigits(day), twoDigits(month)).arg(year));
  }
  // E.g. 1899-12-31 gives 1.0 and 1899-12-29 gives -1.0, each counted from kEpochOffset's day.
  return static_cast<TDateTime>(daysFromCivil(year, month, day) - kEpochOffset);
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  if (!IsValidTime(hour, minute, second, msec)) {
    throw EConvertError(QStringLiteral("Hora inválida: %1:%2:%3.%4")
                            .arg(twoDigits(hour), twoDigits(minute), twoDigits(second))
                            .arg(msec, 3, 10, QLatin1Char('0')));
  }
  // The hour, minute and second part stays below 86,400 and fits in int; 1000LL widens before
  // milliseconds are added. 06:00 gives 21,600,000 ms, 0.25 of a day.
  const std::int64_t msecs = ((hour * 60 + minute) * 60 + second) * 1000LL + msec;
  return static_cast<double>(msecs) / kMSecsPerDay;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  const TDateTime date = EncodeDate(year, month, day);
  return date + EncodeTime(hour, minute, second, msec);
}

DateParts DecodeDate(TDateTime value) {
  checkDecodable(value);
  // Flooring first keeps the time of day out of the date, so -0.75 decodes as the day before the
  // zero day.
  return civilFromDays(static_cast<std::int64_t>(std::floor(value)) + kEpochOffset);
}

TimeParts DecodeTime(TDateTime value) {
  checkDecodable(value);
  std::int64_t msecs = msecOfDay(value);
  TimeParts parts;
  // Successive division peels off milliseconds, seconds and minutes; the rest is the hour, at most
  // 23 since msecOfDay stays below a day.
  parts.msec = static_cast<int>(msecs % 1000);
  msecs /= 1000;
  parts.second = static_cast<int>(msecs % 60);
  msecs /= 60;
  parts.minute = static_cast<int>(msecs % 60);
  parts.hour = static_cast<int>(msecs / 60);
  return parts;
}

// Adding 0.0 turns the -0.0 that floor keeps for an input of -0.0 into +0.0; other values are
// unchanged.
TDateTime DateOf(TDateTime value) { return std::floor(value) + 0.0; }

TDateTime TimeOf(TDateTime value) { return value - std::floor(value); }

}  // namespace sys
