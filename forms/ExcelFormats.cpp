/*
 * Converts the module's FormatFloat and FormatDateTime display masks into spreadsheet number
 * formats. A float mask is split into its sections, each section is tokenized, and placeholders,
 * the decimal point and grouping are rebuilt while every literal is gathered and quoted. A date
 * mask is walked token by token by dateToken, which expands the composite tokens through the
 * format settings by calling dateFormat again. The depth parameter bounds that recursion, and the
 * afterHour flag carries across tokens so that an "m" following an hour is read as minutes.
 */
#include "forms/ExcelFormats.h"

#include "platform/sys/Format.h"
#include "platform/sys/FormatSettings.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace forms {

namespace {

// Text shown as it is: quoted, a double quote itself escaped outside the quotes.
QString quoted(const QString& text) {
  // Each double quote in the text becomes an escaped quote, and each non-empty run between quotes
  // is wrapped in quotes, so a"b gives "a"\""b".
  QString result;
  const QStringList pieces = text.split(QLatin1Char('"'));
  for (int i = 0; i < pieces.size(); ++i) {
    if (i > 0) result += QStringLiteral("\\\"");
    if (!pieces[i].isEmpty()) result += QLatin1Char('"') + pieces[i] + QLatin1Char('"');
  }
  return result;
}

struct MaskToken {
  enum Kind { Placeholder, Point, Comma, Literal } kind;
  QString text;
};

// Splits a section into placeholders ("0" or "#"), points, commas and literals. A quoted run
// becomes one literal without its quotes; if the closing quote is missing, the run extends to the
// end.
std::vector<MaskToken> tokens(const QString& section) {
  std::vector<MaskToken> result;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const int end = section.indexOf(c, i + 1);
      const int stop = end < 0 ? section.size() : end;
      result.push_back({MaskToken::Literal, section.mid(i + 1, stop - i - 1)});
      i = stop;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      result.push_back({MaskToken::Placeholder, QString(c)});
    } else if (c == QLatin1Char('.')) {
      result.push_back({MaskToken::Point, QString(c)});
    } else if (c == QLatin1Char(',')) {
      result.push_back({MaskToken::Comma, QString(c)});
    } else {
      result.push_back({MaskToken::Literal, QString(c)});
    }
  }
  return result;
}

// One section of a float mask. FormatFloat turns grouping on for a ',' anywhere before
// the decimal point and reads only the first '.'; the spreadsheet wants the ',' between
// integer placeholders, so with grouping the integer placeholders are rebuilt in the
// place of the first one.
QString numberSection(const QString& section) {
  // Only tokens before the first point count here. For "#,##0.00", grouping is on and zeros is 1,
  // so integer becomes "#,###".left(4) + "0" = "#,##0".
  const std::vector<MaskToken> parts = tokens(section);
  bool grouping = false, inFraction = false;
  int zeros = 0;
  for (const MaskToken& part : parts) {
    if (part.kind == MaskToken::Point) inFraction = true;
    if (inFraction) continue;
    if (part.kind == MaskToken::Comma) grouping = true;
    if (part.kind == MaskToken::Placeholder && part.text == QLatin1String("0")) ++zeros;
  }
  QString integer;
  if (grouping) {
    // With 5 zeros, the string "00000" gets its comma at index 2, giving "00,000"; with 0 zeros
    // the result is "#,###".
    integer = zeros < 4 ? QStringLiteral("#,###").left(5 - zeros) + QString(zeros, QLatin1Char('0'))
                        : QString(zeros, QLatin1Char('0')).insert(zeros - 3, QLatin1Char(','));
  }
  QString result, literal;
  bool pointSeen = false, integerWritten = false;
  auto flush = [&] {
    result += quoted(literal);
    literal.clear();
  };
  // Literals are collected and flushed as one quoted run before each point or placeholder. A comma
  // after the point is kept as literal text. A second point is quoted. Integer placeholders after
  // the first are dropped when grouping, because integer already stands for all of them.
  for (const MaskToken& part : parts) {
    switch (part.kind) {
      case MaskToken::Literal:
        literal += part.text;
        break;
      case MaskToken::Comma:
        if (pointSeen) literal += part.text;
        break;
      case MaskToken::Point:
        flush();
        result += pointSeen ? quoted(part.text) : part.text;
        pointSeen = true;
        break;
      case MaskToken::Placeholder:
        flush();
        if (!grouping || pointSeen) {
          result += part.text;
        } else if (!integerWritten) {
          result += integer;
          integerWritten = true;
        }
        break;
    }
  }
  flush();
  return result;
}

// Separators and punctuation a date format shows as they are; anything else is quoted.
QString plainOrQuoted(QChar c) {
  static const QString plain = QStringLiteral(" -./:,()");
  return plain.contains(c) ? QString(c) : quoted(QString(c));
}

// The tokens of FormatDateTime, longest first where one is the prefix of another.
QString dateFormat(const QString& mask, int depth);

// Reads one token at i, advances i past it, and returns its spreadsheet form. The six-letter
// "dddddd" is tested before the five-letter "ddddd", and "am/pm" before "ampm".
QString dateToken(const QString& mask, int& i, bool& afterHour, int depth) {
  const sys::TFormatSettings& settings = sys::FormatSettings();
  auto starts = [&](const char* token) {
    return mask.mid(i).startsWith(QLatin1String(token), Qt::CaseInsensitive);
  };
  auto take = [&](const char* token, const QString& out) {
    i += static_cast<int>(qstrlen(token));
    return out;
  };
  const QChar c = mask[i].toLower();
  // A quoted run loses its quotes and is re-quoted in spreadsheet form; if the closing quote is
  // missing, i moves to the end of the mask.
  if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
    const int end = mask.indexOf(mask[i], i + 1);
    const QString text = mask.mid(i + 1, (end < 0 ? mask.size() : end) - i - 1);
    i = end < 0 ? mask.size() : end + 1;
    return quoted(text);
  }
  if (starts("dddddd")) return take("dddddd", dateFormat(settings.LongDateFormat, depth + 1));
  if (starts("ddddd")) return take("ddddd", dateFormat(settings.ShortDateFormat, depth + 1));
  if (starts("am/pm")) return take("am/pm", QStringLiteral("AM/PM"));
  if (starts("a/p")) return take("a/p", QStringLiteral("A/P"));
  if (starts("ampm")) return take("ampm", QStringLiteral("AM/PM"));
  if (c == QLatin1Char('c')) {
    return take("c", dateFormat(settings.ShortDateFormat, depth + 1) + QLatin1Char(' ') +
                         dateFormat(settings.LongTimeFormat, depth + 1));
  }
  if (starts("tt")) return take("tt", dateFormat(settings.LongTimeFormat, depth + 1));
  if (c == QLatin1Char('t')) return take("t", dateFormat(settings.ShortTimeFormat, depth + 1));
  if (c == QLatin1Char('/')) return take("/", plainOrQuoted(settings.DateSeparator));
  if (c == QLatin1Char(':')) return take(":", plainOrQuoted(settings.TimeSeparator));
  if (c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y') || c == QLatin1Char('h') ||
      c == QLatin1Char('n') || c == QLatin1Char('s') || c == QLatin1Char('z')) {
    // Counts the run of the same letter, ignoring case, so "MMMMM" has length 5 and is capped to
    // "mmmm".
    int length = 1;
    while (i + length < mask.size() && mask[i + length].toLower() == c) ++length;
    i += length;
    switch (c.unicode()) {
      case 'd':
        return QString(std::min(length, 4), QLatin1Char('d'));
      case 'm':
        // Minutes right after an hour, as FormatDateTime reads them.
        if (afterHour) return QString(std::min(length, 2), QLatin1Char('m'));
        return QString(std::min(length, 4), QLatin1Char('m'));
      case 'y':
        // One or two letters give a two-digit year; three or more give four digits.
        return length <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
      case 'h':
        afterHour = true;
        return QString(std::min(length, 2), QLatin1Char('h'));
      case 'n':
        return QString(std::min(length, 2), QLatin1Char('m'));
      case 's':
        return QString(std::min(length, 2), QLatin1Char('s'));
      default:  // z: milliseconds after the seconds
        return QStringLiteral(".") + QString(length >= 3 ? 3 : 1, QLatin1Char('0'));
    }
  }
  // Any other character is taken alone, so a separator such as "-" passes through unchanged.
  ++i;
  return plainOrQuoted(mask[i - 1]);
}

QString dateFormat(const QString& mask, int depth) {
  // The settings' masks do not refer to themselves; the bound only stops a bad setting.
  if (depth > 2) return {};
  QString result;
  bool afterHour = false;
  // afterHour survives h, m, n, ":" and spaces, so the "mm" in "hh:mm" becomes minutes, while in
  // "dd/mm" the "/" clears it and "mm" stays months.
  for (int i = 0; i < mask.size();) {
    const QChar c = mask[i].toLower();
    const bool hourOrMinute = c == QLatin1Char('h') || c == QLatin1Char('m') || c == QLatin1Char('n') ||
                              c == QLatin1Char(':') || c == QLatin1Char(' ');
    result += dateToken(mask, i, afterHour, depth);
    if (!hourOrMinute) afterHour = false;
  }
  return result;
}

}  // namespace

QString ExcelNumberFormat(const QString& floatMask) {
  if (floatMask.isEmpty()) return {};
  QStringList parts;
  // Each FormatFloat section converts independently; the converted sections are joined with ";",
  // as the spreadsheet separates positive, negative and zero formats.
  for (const QString& section : sys::FormatFloatSections(floatMask)) parts << numberSection(section);
  return parts.join(QLatin1Char(';'));
}

QString ExcelDateFormat(const QString& dateMask, bool withTime) {
  if (!dateMask.isEmpty()) return dateFormat(dateMask, 0);
  const sys::TFormatSettings& settings = sys::FormatSettings();
  // This starts at depth 1 because the settings' own masks are one expansion down, the same level
  // a "c" token in a user mask would reach.
  QString result = dateFormat(settings.ShortDateFormat, 1);
  if (withTime) result += QLatin1Char(' ') + dateFormat(settings.LongTimeFormat, 1);
  return result;
}

}  // namespace forms
