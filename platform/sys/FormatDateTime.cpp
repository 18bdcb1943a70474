// FormatDateTime and the date-to-text shortcuts.
#include "platform/sys/Format.h"

#include <algorithm>

namespace sys {

namespace {

// Zero-pads to the given width through QString::arg: padded(7, 2) gives "07". A value already
// wider is kept whole, so padded(2024, 2) stays "2024".
QString padded(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

int dayOfWeek(TDateTime value) {
  // 1899-12-30 was a Saturday; 0 = Sunday.
  const long long day = static_cast<long long>(DateOf(value));
  // Treats day 0 from DateOf as the Saturday noted above, which is 6 when Sunday is 0. The second
  // "+ 7, % 7" keeps days before that epoch in 0..6. For day -1: (5 % 7 + 7) % 7 = 5, a Friday.
  return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

// The 'c' token uses this to leave out the time part, so a value with any milliseconds still
// counts as not midnight.
bool isMidnight(const TimeParts& time) {
  return time.hour == 0 && time.minute == 0 && time.second == 0 && time.msec == 0;
}

// Counts the characters from `from` on that equal `letter` ignoring case, so "ddDD" is one run of
// 4. Callers pass the letter already lowercased.
qsizetype runLength(const QString& mask, qsizetype from, QChar letter) {
  qsizetype end = from;
  while (end < mask.size() && mask[end].toLower() == letter) ++end;
  return end - from;
}

// Case-insensitive prefix test. mid() stops at the end of the mask, so a word that runs past the
// end never matches.
bool startsWithCI(const QString& mask, qsizetype at, QLatin1String word) {
  return mask.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Any am/pm marker outside quotes switches h/hh to the 12-hour clock.
bool usesTwelveHourClock(const QString& mask) {
  // Holds the open quote character, or null outside quotes. While it is set, everything up to the
  // matching quote is skipped, so "'am/pm'" in quotes leaves the 24-hour clock on.
  QChar quote;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar c = mask[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (startsWithCI(mask, i, QLatin1String("am/pm")) || startsWithCI(mask, i, QLatin1String("a/p")) ||
               startsWithCI(mask, i, QLatin1String("ampm"))) {
      return true;
    }
  }
  return false;
}

// Formats one value through a mask. It decodes the date and time parts once in the constructor and
// keeps a reference to the settings, so the settings must outlive the writer.
class DateTimeWriter {
 public:
  DateTimeWriter(TDateTime value, const TFormatSettings& settings)
      : value_(value), date_(DecodeDate(value)), time_(DecodeTime(value)), settings_(settings) {}

  // Scans left to right, and each branch sets n to the characters it consumed. depth is 0 for the
  // caller's mask and 1 inside a mask taken from the settings. Example: "dd/mm/yyyy" for 5 March
  // 2024 gives "05", DateSeparator, "03", DateSeparator, "2024".
  QString write(const QString& mask, int depth = 0) {
    QString out;
    const bool twelveHour = usesTwelveHourClock(mask);
    bool afterHour = false;  // m/mm right after an hour token mean minutes
    for (qsizetype i = 0; i < mask.size();) {
      const QChar c = mask[i];
      const QChar lower = c.toLower();
      qsizetype n = 1;
      // Quoted text, separators and plain characters are not tokens and leave afterHour alone. So
      // in "hh:mm" the ':' does not break the link, and "mm" still means minutes.
      bool isToken = true;
      if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        const qsizetype end = mask.indexOf(c, i + 1);
        const qsizetype stop = end < 0 ? mask.size() : end;
        out += mask.mid(i + 1, stop - i - 1);
        // For a closed quote this steps past the closing quote. For an unclosed one the quoted
        // text runs to the end of the mask and n moves one past it, which ends the loop.
        n = stop + 1 - i;
        isToken = false;
      } else if (lower == QLatin1Char('d')) {
        // Runs of 'd' are not capped. 1 to 4 letters give the day number or the day name, 5 the
        // short date, and 6 or more the long date (the default case in dayText).
        n = runLength(mask, i, lower);
        out += dayText(n, depth);
      } else if (lower == QLatin1Char('m')) {
        // The run is capped at 4, so "mmmmm" writes a long month name and then starts a new
        // one-letter token with the last 'm'.
        n = std::min<qsizetype>(runLength(mask, i, lower), 4);
        // Only runs of one or two letters become minutes, so "hh mmm" still writes a short month
        // name.
        if (afterHour && n <= 2) {
          out += n == 1 ? QString::number(time_.minute) : padded(time_.minute, 2);
        } else {
          out += monthText(n);
        }
      } else if (lower == QLatin1Char('y')) {
        n = runLength(mask, i, lower);
        // Any run of three or more letters gives the four-digit year. One or two letters give the
        // last two digits: 2005 gives "05".
        out += n <= 2 ? padded(date_.year % 100, 2) : padded(date_.year, 4);
      } else if (lower == QLatin1Char('h')) {
        n = std::min<qsizetype>(runLength(mask, i, lower), 2);
        int hour = time_.hour;
        // Maps 0 to 12, 13 to 1 and 12 to 12.
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += n == 1 ? QString::number(hour) : padded(hour, 2);
      } else if (lower == QLatin1Char('n')) {
        n = std::min<qsizetype>(runLength(mask, i, lower), 2);
        out += n == 1 ? QString::number(time_.minute) : padded(time_.minute, 2);
      } else if (lower == QLatin1Char('s')) {
        n = std::min<qsizetype>(runLength(mask, i, lower), 2);
        out += n == 1 ? QString::number(time_.second) : padded(time_.second, 2);
      } else if (lower == QLatin1Char('z')) {
        n = std::min<qsizetype>(runLength(mask, i, lower), 3);
        // "z" writes the milliseconds unpadded. "zz" and "zzz" both pad to three digits, so 7 ms
        // gives "7", then "007".
        out += n == 1 ? QString::number(time_.msec) : padded(time_.msec, 3);
      } else if (lower == QLatin1Char('t')) {
        n = std::min<qsizetype>(runLength(mask, i, lower), 2);
        // "t" writes the short time format and "tt" the long one, each expanded as its own mask.
        out += nested(n == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat, depth);
      } else if (lower == QLatin1Char('c')) {
        // Only one 'c' is consumed, so "cc" writes the date and time twice.
        out += nested(settings_.ShortDateFormat, depth);
        if (!isMidnight(time_)) out += QLatin1Char(' ') + nested(settings_.LongTimeFormat, depth);
      } else if (startsWithCI(mask, i, QLatin1String("am/pm")) ||
                 startsWithCI(mask, i, QLatin1String("a/p"))) {
        // The marker keeps the letter case the mask uses.
        n = startsWithCI(mask, i, QLatin1String("am/pm")) ? 5 : 3;
        // time_.hour runs from 0 to 23, so 12 to 23 count as pm.
        const bool pm = time_.hour >= 12;
        QString marker = n == 5 ? (pm ? QStringLiteral("pm") : QStringLiteral("am"))
                                : (pm ? QStringLiteral("p") : QStringLiteral("a"));
        // Only the case of the marker's first letter counts: "Am/pm" gives "AM" or "PM".
        if (c.isUpper()) marker = marker.toUpper();
        out += marker;
      } else if (startsWithCI(mask, i, QLatin1String("ampm"))) {
        n = 4;
        // The settings strings are written exactly as stored, with no case change from the mask.
        out += time_.hour >= 12 ? settings_.TimePMString : settings_.TimeAMString;
      } else if (c == QLatin1Char('/')) {
        out += settings_.DateSeparator;
        isToken = false;
      } else if (c == QLatin1Char(':')) {
        out += settings_.TimeSeparator;
        isToken = false;
      } else {
        out += c;
        isToken = false;
      }
      // Only an h/hh token sets afterHour. Every other token, including a month or day, clears it.
      if (isToken) afterHour = lower == QLatin1Char('h');
      i += n;
    }
    return out;
  }

 private:
  // Masks taken from the settings may themselves use the shortcut tokens; one level
  // of nesting is enough and stops a mask that names itself.
  QString nested(const QString& mask, int depth) { return depth > 0 ? QString() : write(mask, depth + 1); }

  // The weekday index (0 = Sunday) matches the name arrays, whose [0] is Sunday.
  QString dayText(qsizetype n, int depth) {
    switch (n) {
      case 1:
        return QString::number(date_.day);
      case 2:
        return padded(date_.day, 2);
      case 3:
        return settings_.ShortDayNames[dayOfWeek(value_)];
      case 4:
        return settings_.LongDayNames[dayOfWeek(value_)];
      case 5:
        return nested(settings_.ShortDateFormat, depth);
      default:
        return nested(settings_.LongDateFormat, depth);
    }
  }

  QString monthText(qsizetype n) const {
    switch (n) {
      case 1:
        return QString::number(date_.month);
      case 2:
        return padded(date_.month, 2);
      case 3:
        // date_.month runs from 1 to 12, and the name arrays are indexed from 0.
        return settings_.ShortMonthNames[date_.month - 1];
      default:
        return settings_.LongMonthNames[date_.month - 1];
    }
  }

  // The whole value is kept for the weekday. The decoded parts serve every other token.
  TDateTime value_;
  DateParts date_;
  TimeParts time_;
  const TFormatSettings& settings_;
};

}  // namespace

QString FormatDateTime(const QString& mask, TDateTime value) {
  return FormatDateTime(mask, value, FormatSettings());
}

QString FormatDateTime(const QString& mask, TDateTime value, const TFormatSettings& settings) {
  // An empty mask is treated as "c": the short date, plus the long time when the time is not
  // midnight.
  return DateTimeWriter(value, settings).write(mask.isEmpty() ? QStringLiteral("c") : mask);
}

QString DateToStr(TDateTime value) { return DateToStr(value, FormatSettings()); }

QString DateToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime(settings.ShortDateFormat, value, settings);
}

QString TimeToStr(TDateTime value) { return TimeToStr(value, FormatSettings()); }

QString TimeToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime(settings.LongTimeFormat, value, settings);
}

QString DateTimeToStr(TDateTime value) { return DateTimeToStr(value, FormatSettings()); }

QString DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
  // Delegates to the 'c' token, which applies the midnight rule.
  return FormatDateTime(QStringLiteral("c"), value, settings);
}

}  // namespace sys
