/*
 * Converts between dates stored as fractional days counted from 1899-12-30 and calendar fields,
 * and implements date formatting, parsing, TRUNC and ROUND over them. DecodeDay and EncodeDay
 * bridge the stored double and CivilTime through the day-count helpers. FormatDate and DateReader
 * both split the mask with parseDateMask and walk its elements in order: the first writes each
 * field, the second reads it from the text. Out-of-range input raises EDatabaseError with the
 * matching ORA- text.
 */
#include "platform/db/sqlite/OracleDate.h"

#include "platform/db/DatabaseError.h"

#include <QRegularExpression>
#include <array>
#include <cmath>
#include <vector>

namespace db::sqlite {

namespace {

constexpr int kEpochOffset = 25569;  // days from 1899-12-30 to 1970-01-01
constexpr qint64 kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, int m, int d) {
  // Moving January and February to the end of the previous year puts the leap day last, so the day
  // of that March-based year needs no leap test. For example, 2024-02-29 is computed as 0-based
  // day 365 of year 2023.
  y -= m <= 2;
  // era is the 400-year cycle, floored for negative years. 146097 is the number of days in one
  // cycle, and subtracting 719468 moves the base from year 0 to 1970-01-01.
  const qint64 era = (y >= 0 ? y : y - 399) / 400;
  const qint64 yoe = y - era * 400;
  const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(qint64 z, int& year, int& month, int& day) {
  // The inverse of daysFromCivil: it finds the era, the year within it and the March-based month
  // mp, then maps mp 10 and 11 back to January and February of the following year.
  z += 719468;
  const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
  const qint64 doe = z - era * 146097;
  const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const qint64 mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(yoe + era * 400 + (month <= 2));
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int dayOfYear(const CivilTime& t) {
  return int(daysFromCivil(t.year, t.month, t.day) - daysFromCivil(t.year, 1, 1)) + 1;
}

// 1 = Sunday, as Oracle's D under the default territory.
int dayOfWeek(const CivilTime& t) {
  const qint64 days = daysFromCivil(t.year, t.month, t.day);  // 1970-01-01 was a Thursday
  // Adding 4 makes Sunday 0 modulo 7, and the extra +7 keeps days before 1970 non-negative. For
  // 1970-01-01, days is 0, giving (0 + 4) % 7 + 1 = 5, Thursday.
  return int(((days + 4) % 7 + 7) % 7) + 1;
}

[[noreturn]] void fail(const char* text) { throw EDatabaseError(QString::fromUtf8(text)); }

// Names are ASCII upper case. kMonthsPt writes MARCO without a cedilla, which monthName matches by
// folding Ç to C.
const std::array<const char*, 12> kMonths = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                             "MAY",       "JUNE",     "JULY",     "AUGUST",
                                             "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
const std::array<const char*, 12> kMonthsPt = {"JANEIRO",  "FEVEREIRO", "MARCO",    "ABRIL",
                                               "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                               "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
const std::array<const char*, 7> kDays = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                          "THURSDAY", "FRIDAY", "SATURDAY"};

// The date mask elements, longest first so that "MONTH" wins over "MON" and "MM".
const std::vector<QString>& elementNames() {
  // parseDateMask takes the first name that matches at each position, so longer names must come
  // before their prefixes: SSSSS before SS, DDD before DD and D, YYYY before YYY, YY and Y.
  static const std::vector<QString> names = {
      QStringLiteral("SSSSS"), QStringLiteral("MONTH"), QStringLiteral("HH24"), QStringLiteral("HH12"),
      QStringLiteral("YYYY"),  QStringLiteral("RRRR"),  QStringLiteral("A.M."), QStringLiteral("P.M."),
      QStringLiteral("YYY"),   QStringLiteral("MON"),   QStringLiteral("DDD"),  QStringLiteral("DAY"),
      QStringLiteral("YY"),    QStringLiteral("RR"),    QStringLiteral("MM"),   QStringLiteral("DD"),
      QStringLiteral("DY"),    QStringLiteral("HH"),    QStringLiteral("MI"),   QStringLiteral("SS"),
      QStringLiteral("AM"),    QStringLiteral("PM"),    QStringLiteral("FM"),   QStringLiteral("FX"),
      QStringLiteral("Y"),     QStringLiteral("D"),     QStringLiteral("Q")};
  return names;
}

struct MaskElement {
  enum class Kind { Field, Literal, Punctuation } kind;
  QString name;     // upper case element name, or the literal text
  QString written;  // as the mask writes it (decides the case of names)
};

// Double-quoted text becomes a Literal without its quotes, and each other non-alphanumeric
// character becomes one Punctuation. Letters or digits must start a known element, or the mask is
// ORA-01821. Matching uses the upper-cased copy while written keeps the mask's case: "Mon-yyyy"
// gives MON (written Mon), "-", then YYYY.
std::vector<MaskElement> parseDateMask(const QString& mask) {
  std::vector<MaskElement> elements;
  const QString upper = mask.toUpper();
  qsizetype i = 0;
  while (i < mask.size()) {
    const QChar c = mask[i];
    if (c == QLatin1Char('"')) {
      const qsizetype close = mask.indexOf(QLatin1Char('"'), i + 1);
      // An opening quote with no closing quote is ORA-01821.
      if (close < 0) fail("ORA-01821: date format not recognized");
      elements.push_back({MaskElement::Kind::Literal, mask.mid(i + 1, close - i - 1), QString()});
      i = close + 1;
      continue;
    }
    if (!c.isLetterOrNumber()) {
      elements.push_back({MaskElement::Kind::Punctuation, QString(c), QString(c)});
      ++i;
      continue;
    }
    bool matched = false;
    for (const QString& name : elementNames()) {
      if (QStringView(upper).mid(i, name.size()) == name) {
        elements.push_back({MaskElement::Kind::Field, name, mask.mid(i, name.size())});
        i += name.size();
        matched = true;
        break;
      }
    }
    if (!matched) fail("ORA-01821: date format not recognized");
  }
  return elements;
}

// MON -> JAN, Mon -> Jan, mon -> jan.
QString inCaseOf(const QString& written, const QString& upperText) {
  // Only the first two characters of the written element decide the case: a lower first letter
  // gives all lower case, upper then lower gives capitalised, and anything else gives upper case.
  if (written.isEmpty() || written[0].isLower()) return upperText.toLower();
  if (written.size() > 1 && written[1].isLower()) return upperText.left(1) + upperText.mid(1).toLower();
  return upperText;
}

QString number(int value, int width, bool fill) {
  // fill is the FM state. With it there are no leading zeros; without it the value is zero-padded
  // to width, so month 3 under MM gives "03", or "3" after FM.
  return fill ? QString::number(value) : QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

}  // namespace

namespace {

[[noreturn]] void yearOutOfRange() {
  fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
}

// 0001-01-01 00:00 and 9999-12-31 23:59:59 in the stored unit.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958465.0 + 86399.0 / 86400.0;

}  // namespace

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1..12 because it indexes the table directly.
  return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

CivilTime DecodeDay(double value) {
  // A number far outside the calendar is no date (and would overflow the day count).
  if (!(value >= kFirstDay - 1 && value <= kLastDay + 1)) yearOutOfRange();
  // The day is the floor on either side of 1899-12-30, so the time above it counts
  // forward and the arithmetic on stored values stays linear.
  const double datePart = std::floor(value);
  // The time of day is rounded to whole milliseconds. A fraction that rounds to a full day moves
  // to 00:00 of the next day instead of giving hour 24.
  qint64 ms = std::llround((value - datePart) * kMsPerDay);
  qint64 days = qint64(datePart);
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    ++days;
  }
  CivilTime t;
  // Stored days count from 1899-12-30 and the helpers from 1970-01-01. Stored 25569.5 gives
  // 1970-01-01 12:00.
  civilFromDays(days - kEpochOffset, t.year, t.month, t.day);
  if (t.year < 1 || t.year > 9999) yearOutOfRange();
  // Milliseconds below one second are dropped, not rounded.
  const qint64 seconds = ms / 1000;
  t.hour = int(seconds / 3600);
  t.minute = int(seconds / 60 % 60);
  t.second = int(seconds % 60);
  return t;
}

double EncodeDay(const CivilTime& t) {
  if (t.year < 1 || t.year > 9999) yearOutOfRange();
  const double days = double(daysFromCivil(t.year, t.month, t.day) + kEpochOffset);
  return days + (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0;
}

// Decodes the value once, then appends the elements in mask order, with punctuation and literals
// as written and fields from the decoded time. FM toggles fill mode for the elements after it, so
// a second FM restores padding.
QString FormatDate(double value, const QString& mask) {
  const CivilTime t = DecodeDay(value);
  QString out;
  bool fill = false;
  for (const MaskElement& e : parseDateMask(mask)) {
    if (e.kind != MaskElement::Kind::Field) {
      out += e.name;
      continue;
    }
    const QString& n = e.name;
    // Hours 0 and 12 both show as 12, and hour 13 shows as 1.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    if (n == QLatin1String("FM"))
      fill = !fill;
    else if (n == QLatin1String("FX"))
      continue;
    else if (n == QLatin1String("YYYY") || n == QLatin1String("RRRR"))
      out += number(t.year, 4, fill);
    else if (n == QLatin1String("YYY"))
      out += number(t.year % 1000, 3, fill);
    else if (n == QLatin1String("YY") || n == QLatin1String("RR"))
      out += number(t.year % 100, 2, fill);
    else if (n == QLatin1String("Y"))
      out += number(t.year % 10, 1, fill);
    else if (n == QLatin1String("MM"))
      out += number(t.month, 2, fill);
    else if (n == QLatin1String("DD"))
      out += number(t.day, 2, fill);
    else if (n == QLatin1String("DDD"))
      out += number(dayOfYear(t), 3, fill);
    else if (n == QLatin1String("D"))
      out += QString::number(dayOfWeek(t));
    else if (n == QLatin1String("Q"))
      out += QString::number((t.month - 1) / 3 + 1);
    else if (n == QLatin1String("HH24"))
      out += number(t.hour, 2, fill);
    else if (n == QLatin1String("HH") || n == QLatin1String("HH12"))
      out += number(hour12, 2, fill);
    else if (n == QLatin1String("MI"))
      out += number(t.minute, 2, fill);
    else if (n == QLatin1String("SS"))
      out += number(t.second, 2, fill);
    else if (n == QLatin1String("SSSSS"))
      out += number(t.hour * 3600 + t.minute * 60 + t.second, 5, fill);
    else if (n == QLatin1String("MON"))
      out += inCaseOf(e.written, QString::fromLatin1(kMonths[t.month - 1]).left(3));
    else if (n == QLatin1String("MONTH")) {
      const QString name = inCaseOf(e.written, QString::fromLatin1(kMonths[t.month - 1]));
      // Without FM, names are padded with spaces to 9 characters, the length of SEPTEMBER and of
      // WEDNESDAY.
      out += fill ? name : name.leftJustified(9);
    } else if (n == QLatin1String("DY")) {
      out += inCaseOf(e.written, QString::fromLatin1(kDays[dayOfWeek(t) - 1]).left(3));
    } else if (n == QLatin1String("DAY")) {
      const QString name = inCaseOf(e.written, QString::fromLatin1(kDays[dayOfWeek(t) - 1]));
      out += fill ? name : name.leftJustified(9);
    } else if (n == QLatin1String("AM") || n == QLatin1String("PM")) {
      // Either element prints the half of the day the time falls in, in the written element's
      // case.
      out += inCaseOf(e.written, t.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    } else if (n == QLatin1String("A.M.") || n == QLatin1String("P.M.")) {
      out += inCaseOf(e.written, t.hour < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."));
    }
  }
  return out;
}

namespace {

// Reads a date from text by walking the mask elements and filling the fields they name. Fields the
// text never reaches keep -1 (time fields keep 0), and compose() defaults them: today's year and
// month, day 1, midnight. "15/03" under DD/MM/YYYY stops after MM and gives 15 March of the
// current year.
class DateReader {
 public:
  DateReader(const QString& text, const CivilTime& today) : text_(text), today_(today) {}

  double read(const QString& mask) {
    for (const MaskElement& e : parseDateMask(mask)) {
      // A punctuation element matches any run of non-alphanumeric characters, including an empty
      // one, so "15-03-2024" and "15/03/2024" both read under DD/MM/YYYY.
      if (e.kind == MaskElement::Kind::Punctuation) {
        while (pos_ < text_.size() && !text_[pos_].isLetterOrNumber()) ++pos_;
        continue;
      }
      skipSpaces();
      if (pos_ >= text_.size()) break;  // the rest of the mask takes its defaults
      if (e.kind == MaskElement::Kind::Literal) {
        if (QStringView(text_).mid(pos_, e.name.size()).compare(e.name, Qt::CaseInsensitive) != 0) {
          fail("ORA-01861: literal does not match format string");
        }
        pos_ += e.name.size();
        continue;
      }
      field(e.name);
    }
    skipSpaces();
    // Text left over after the whole mask is ORA-01830.
    if (pos_ < text_.size())
      fail("ORA-01830: date format picture ends before converting entire input string");
    return compose();
  }

 private:
  void skipSpaces() {
    while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
  }

  // Reads 1 to maxWidth digits and fails with ORA-01858 when there is none. count reports how many
  // were read, which the short year fields use to tell a full year from a two-digit one.
  int digits(int maxWidth, int* count = nullptr) {
    qsizetype end = pos_;
    while (end < text_.size() && end - pos_ < maxWidth && text_[end].isDigit()) ++end;
    if (end == pos_) fail("ORA-01858: a non-numeric character was found where a numeric was expected");
    const int value = text_.mid(pos_, end - pos_).toInt();
    if (count) *count = int(end - pos_);
    pos_ = end;
    return value;
  }

  // Takes letters and dots so that A.M. and P.M. read as one word. The result is upper case and
  // may be empty.
  QString letters() {
    qsizetype end = pos_;
    while (end < text_.size() && (text_[end].isLetter() || text_[end] == QLatin1Char('.'))) ++end;
    const QString word = text_.mid(pos_, end - pos_).toUpper();
    pos_ = end;
    return word;
  }

  int monthName() {
    QString word = letters();
    word.replace(QStringLiteral("Ç"), QStringLiteral("C"));
    // Fewer than three letters never name a month. Otherwise the full English or Portuguese name,
    // or its first three letters, must match, so FEV, FEB and FEVEREIRO all give 2.
    if (word.size() >= 3) {
      for (int m = 0; m < 12; ++m) {
        for (const char* name : {kMonths[m], kMonthsPt[m]}) {
          const QString full = QString::fromLatin1(name);
          if (word == full || word == full.left(3)) return m + 1;
        }
      }
    }
    fail("ORA-01843: not a valid month");
  }

  void field(const QString& n) {
    if (n == QLatin1String("FM") || n == QLatin1String("FX")) return;
    if (n == QLatin1String("YYYY") || n == QLatin1String("RRRR")) {
      year_ = digits(4);
    } else if (n == QLatin1String("YY") || n == QLatin1String("RR") || n == QLatin1String("YYY") ||
               n == QLatin1String("Y")) {
      int count = 0;
      const int value = digits(4, &count);
      // More than two digits under YY, RR, YYY or Y is taken as the whole year. Two or fewer
      // digits are placed in a century: RR through roundYear, the others in today's century, so 24
      // read in 2025 gives 2024.
      if (count > 2) {
        year_ = value;
      } else {
        year_ = n == QLatin1String("RR") ? roundYear(value) : today_.year / 100 * 100 + value;
      }
    } else if (n == QLatin1String("MM")) {
      // MM also accepts a month name when the text has a letter at that point.
      month_ = pos_ < text_.size() && text_[pos_].isLetter() ? monthName() : digits(2);
    } else if (n == QLatin1String("MON") || n == QLatin1String("MONTH")) {
      month_ = monthName();
    } else if (n == QLatin1String("DD")) {
      day_ = digits(2);
    } else if (n == QLatin1String("DDD")) {
      dayOfYear_ = digits(3);
    } else if (n == QLatin1String("Q")) {
      fail("ORA-01820: format code cannot appear in date input format");
    } else if (n == QLatin1String("D")) {
      // The day of the week is read and then ignored, as are DY and DAY names; the date is not
      // checked against it.
      digits(1);
    } else if (n == QLatin1String("DY") || n == QLatin1String("DAY")) {
      letters();
    } else if (n == QLatin1String("HH24")) {
      hour_ = digits(2);
      if (hour_ > 23) fail("ORA-01850: hour must be between 0 and 23");
    } else if (n == QLatin1String("HH") || n == QLatin1String("HH12")) {
      hour_ = digits(2);
      // The hour is kept as written. compose() combines it with any AM or PM element, in whichever
      // order the two were read.
      twelveHour_ = true;
      if (hour_ < 1 || hour_ > 12) fail("ORA-01849: hour must be between 1 and 12");
    } else if (n == QLatin1String("MI")) {
      minute_ = digits(2);
      if (minute_ > 59) fail("ORA-01851: minutes must be between 0 and 59");
    } else if (n == QLatin1String("SS")) {
      second_ = digits(2);
      if (second_ > 59) fail("ORA-01852: seconds must be between 0 and 59");
    } else if (n == QLatin1String("SSSSS")) {
      const int s = digits(5);
      if (s > 86399) fail("ORA-01853: seconds in day must be between 0 and 86399");
      // SSSSS sets the hour, minute and second together; 3661 gives 01:01:01.
      hour_ = s / 3600;
      minute_ = s / 60 % 60;
      second_ = s % 60;
    } else {  // AM, PM, A.M., P.M.
      const QString word = letters();
      if (word == QLatin1String("PM") || word == QLatin1String("P.M.")) {
        afternoon_ = true;
      } else if (word != QLatin1String("AM") && word != QLatin1String("A.M.")) {
        fail("ORA-01855: AM/A.M. or PM/P.M. required");
      }
    }
  }

  // RR: the two-digit year nearest to the current century's half.
  int roundYear(int yy) const {
    // Today in 2025 (current 25): 49 gives 2049 and 50 gives 1950. Today in 2075 (current 75): 10
    // gives 2110 and 80 gives 2080.
    const int century = today_.year / 100 * 100;
    const int current = today_.year % 100;
    if (yy < 50) return current < 50 ? century + yy : century + 100 + yy;
    return current < 50 ? century - 100 + yy : century + yy;
  }

  double compose() const {
    CivilTime t;
    t.year = year_ < 0 ? today_.year : year_;
    // A year of 0 can come from YYYY written as 0000.
    if (t.year == 0 || t.year > 9999)
      fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    t.month = month_ < 0 ? today_.month : month_;
    if (t.month < 1 || t.month > 12) fail("ORA-01843: not a valid month");
    // DDD decides both month and day, overriding any DD or MM read, counted from January 1 of the
    // year. DDD 60 in 2024 gives 29 February.
    if (dayOfYear_ >= 0) {
      if (dayOfYear_ < 1 || dayOfYear_ > (isLeap(t.year) ? 366 : 365)) {
        fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
      }
      int year = 0;
      // The year that comes back is not needed, since the range check keeps the day within t.year.
      civilFromDays(daysFromCivil(t.year, 1, 1) + dayOfYear_ - 1, year, t.month, t.day);
    } else {
      t.day = day_ < 0 ? 1 : day_;
      if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) {
        fail("ORA-01847: day of month must be between 1 and last day of month");
      }
    }
    t.hour = hour_;
    // On the 12-hour clock, 12 AM is hour 0 and 12 PM is hour 12; 3 PM gives 15. AM or PM without
    // HH or HH12 has no effect.
    if (twelveHour_) t.hour = hour_ % 12 + (afternoon_ ? 12 : 0);
    t.minute = minute_;
    t.second = second_;
    return EncodeDay(t);
  }

  const QString& text_;
  const CivilTime& today_;
  qsizetype pos_ = 0;
  int year_ = -1, month_ = -1, day_ = -1, dayOfYear_ = -1;
  int hour_ = 0, minute_ = 0, second_ = 0;
  bool twelveHour_ = false, afternoon_ = false;
};

enum class DateUnit { Day, Month, Quarter, Year, Hour, Minute };

// Maps a TRUNC or ROUND format, trimmed and in any case, to the unit it works on. Any other format
// is ORA-01899.
DateUnit dateUnit(const QString& text) {
  const QString u = text.trimmed().toUpper();
  static const QStringList days = {QStringLiteral("DD"), QStringLiteral("DDD"), QStringLiteral("J")};
  static const QStringList months = {QStringLiteral("MM"), QStringLiteral("MON"), QStringLiteral("MONTH"),
                                     QStringLiteral("RM")};
  static const QStringList years = {QStringLiteral("YYYY"),  QStringLiteral("YYY"),  QStringLiteral("YY"),
                                    QStringLiteral("Y"),     QStringLiteral("YEAR"), QStringLiteral("SYYYY"),
                                    QStringLiteral("SYEAR"), QStringLiteral("RRRR"), QStringLiteral("RR")};
  static const QStringList hours = {QStringLiteral("HH"), QStringLiteral("HH12"), QStringLiteral("HH24")};
  if (days.contains(u)) return DateUnit::Day;
  if (months.contains(u)) return DateUnit::Month;
  if (years.contains(u)) return DateUnit::Year;
  if (hours.contains(u)) return DateUnit::Hour;
  if (u == QLatin1String("Q")) return DateUnit::Quarter;
  if (u == QLatin1String("MI")) return DateUnit::Minute;
  fail("ORA-01899: bad precision specifier");
}

// Each case clears the fields below its own unit by falling through. Year resets the month, skips
// the quarter step because unit is not Quarter, and goes on to day 1 and midnight.
CivilTime truncated(CivilTime t, DateUnit unit) {
  switch (unit) {
    case DateUnit::Year:
      t.month = 1;
      [[fallthrough]];
    case DateUnit::Quarter:
      // This gives the first month of the quarter: month 8 gives (7 / 3) * 3 + 1 = 7.
      if (unit == DateUnit::Quarter) t.month = (t.month - 1) / 3 * 3 + 1;
      [[fallthrough]];
    case DateUnit::Month:
      t.day = 1;
      [[fallthrough]];
    case DateUnit::Day:
      t.hour = 0;
      [[fallthrough]];
    case DateUnit::Hour:
      t.minute = 0;
      [[fallthrough]];
    case DateUnit::Minute:
      t.second = 0;
  }
  return t;
}

}  // namespace

double ParseDate(const QString& text, const QString& mask, const CivilTime& today) {
  return DateReader(text, today).read(mask);
}

// Decodes only for the range check, which raises ORA-01841, and returns the value unchanged.
double CheckedDay(double value) {
  DecodeDay(value);
  return value;
}

double TruncDate(double value, const QString& unit) {
  return EncodeDay(truncated(DecodeDay(value), dateUnit(unit)));
}

double RoundDate(double value, const QString& unitText) {
  const DateUnit unit = dateUnit(unitText);
  const CivilTime t = DecodeDay(value);
  CivilTime start = truncated(t, unit);
  bool up = false;
  switch (unit) {
    case DateUnit::Day:
      up = t.hour >= 12;
      break;
    case DateUnit::Hour:
      up = t.minute >= 30;
      break;
    case DateUnit::Minute:
      up = t.second >= 30;
      break;
    case DateUnit::Month:
      up = t.day >= 16;
      break;
    case DateUnit::Quarter:
      // Combines the month offset from the quarter start with the day as offset * 100 + day, so
      // the threshold 116 is the 16th of the second month. 15 May, in the quarter from April,
      // gives 115 and rounds down.
      up = (t.month - start.month) * 100 + t.day >= 116;  // from the 16th of the quarter's 2nd month
      break;
    case DateUnit::Year:
      up = t.month >= 7;
      break;
  }
  // Below the midpoint, the truncated time is the answer.
  if (!up) return EncodeDay(start);
  switch (unit) {
    case DateUnit::Day:
      // Day, hour and minute add their length in fractional days; CheckedDay makes rounding past
      // 9999-12-31 fail.
      return CheckedDay(EncodeDay(start) + 1);
    case DateUnit::Hour:
      return CheckedDay(EncodeDay(start) + 1.0 / 24);
    case DateUnit::Minute:
      return CheckedDay(EncodeDay(start) + 1.0 / 1440);
    case DateUnit::Month:
    case DateUnit::Quarter:
      start.month += unit == DateUnit::Month ? 1 : 3;
      // Month and quarter carry into the next year, so 20 December rounded by MM gives 1 January
      // of the following year.
      if (start.month > 12) {
        start.month -= 12;
        ++start.year;
      }
      return EncodeDay(start);
    case DateUnit::Year:
      // EncodeDay refuses the year 10000 this can produce.
      ++start.year;
      return EncodeDay(start);
  }
  return EncodeDay(start);
}

// Tells a date mask from a number mask. FM is removed everywhere, TM, TM9 and TME count as number
// masks, and quoted text is dropped before the search for 9 and 0. "FM999.00" is therefore a
// number mask and "DD/MM/YYYY" a date mask.
bool IsDateMask(const QString& mask) {
  QString m = mask.toUpper().remove(QStringLiteral("FM"));
  if (m == QLatin1String("TM") || m == QLatin1String("TM9") || m == QLatin1String("TME")) return false;
  static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
  m.remove(quoted);
  // Number masks are made of digits; date elements never are.
  return !m.contains(QLatin1Char('9')) && !m.contains(QLatin1Char('0'));
}

}  // namespace db::sqlite
