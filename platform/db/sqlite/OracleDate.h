#pragma once
// Oracle date semantics over the stored unit: a date is a REAL counting days since
// 1899-12-30, its floor the day and what lies above it the time of day, before 1899 as
// after, so `date + n`, `date - date` and comparisons are plain arithmetic on the REAL.
// TO_CHAR/TO_DATE masks and TRUNC/ROUND of dates. Failures throw EDatabaseError with
// Oracle's text.
#include <QString>

namespace db::sqlite {

struct CivilTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
};

// Dates run from 0001-01-01 to 9999-12-31 23:59:59; outside that (or not finite) both
// directions fail with ORA-01841.
CivilTime DecodeDay(double value);  // to the second (rounded to the millisecond first)
double EncodeDay(const CivilTime& time);
// The value itself, when it is a date of that range.
double CheckedDay(double value);
int DaysInMonth(int year, int month);

// TO_CHAR(date, mask): YYYY YYY YY Y RRRR RR MM MON MONTH DD DDD D DY DAY HH24 HH12 HH MI SS
// SSSSS AM PM Q, FM, punctuation and "quoted text". Month and day names are English, in the
// case the mask writes them (MON -> JAN, Mon -> Jan).
QString FormatDate(double value, const QString& mask);

// TO_DATE(text, mask). `today` supplies the year and month that the mask leaves out.
// Punctuation in the mask matches any punctuation; the text may end before the mask does.
double ParseDate(const QString& text, const QString& mask, const CivilTime& today);

// TRUNC(date, unit) and ROUND(date, unit) for the units DD/DDD/J, MM/MON/MONTH, YYYY/YEAR/YY,
// HH/HH24, MI.
double TruncDate(double value, const QString& unit);
double RoundDate(double value, const QString& unit);

// True when the mask reads as a date mask rather than a number mask (TO_CHAR decides
// the argument's kind by its mask).
bool IsDateMask(const QString& mask);

}  // namespace db::sqlite
