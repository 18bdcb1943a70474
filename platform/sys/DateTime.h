#pragma once
// Dates and times as the module counts them: a double holding days since
// 1899-12-30, the fraction being the time of day. The count runs straight through
// 1899-12-30 (the day is the floor, the time what lies above it), so adding a
// fraction of a day is always that much later and values compare in time order. The
// same unit is stored in the database, so date arithmetic works the same on both sides.

namespace sys {

using TDateTime = double;

struct DateParts {
  int year = 0, month = 0, day = 0;
};
struct TimeParts {
  int hour = 0, minute = 0, second = 0, msec = 0;
};

TDateTime Now();   // local clock, date and time
TDateTime Date();  // local clock, date only

bool IsValidDate(int year, int month, int day);  // 0001-01-01 .. 9999-12-31
bool IsValidTime(int hour, int minute, int second, int msec = 0);

// Throws EConvertError for an impossible date or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);
// Throw EConvertError for values outside 0001-01-01 .. 9999-12-31 (or not finite).
DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);  // rounded to the millisecond, 23:59:59.999 at most

// The day is the floor of the value (1899-12-30 = 0), the time of day what lies above
// it, on either side of zero: -0.75 = 1899-12-29 06:00.
TDateTime DateOf(TDateTime value);  // midnight of the same day
TDateTime TimeOf(TDateTime value);  // time of day, in [0, 1)

}  // namespace sys
